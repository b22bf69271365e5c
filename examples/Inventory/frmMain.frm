VERSION 5.00
Begin VB.Form frmMain 
   Caption         =   "Inventory"
   ClientHeight    =   3975
   ClientLeft      =   165
   ClientTop       =   855
   ClientWidth     =   6135
   LinkTopic       =   "Form1"
   ScaleHeight     =   3975
   ScaleWidth      =   6135
   StartUpPosition =   3  'Windows Default
   Begin VB.Frame fraTotals 
      Caption         =   "Totals"
      Height          =   1095
      Left            =   120
      TabIndex        =   3
      Top             =   2640
      Width           =   5895
      Begin VB.Label lblValue 
         Caption         =   "Stock value:"
         Height          =   255
         Left            =   240
         TabIndex        =   5
         Top             =   360
         Width           =   1335
      End
      Begin VB.TextBox txtValue 
         Height          =   285
         Left            =   1680
         Locked          =   -1  'True
         TabIndex        =   4
         Top             =   360
         Width           =   1815
      End
   End
   Begin VB.CommandButton cmdAdd 
      Caption         =   "&Add Item..."
      Height          =   375
      Left            =   4680
      TabIndex        =   1
      Top             =   120
      Width           =   1335
   End
   Begin VB.CommandButton cmdReorder 
      Caption         =   "&Reorder List"
      Height          =   375
      Left            =   4680
      TabIndex        =   2
      Top             =   600
      Width           =   1335
   End
   Begin VB.ListBox lstItems 
      Height          =   2400
      Left            =   120
      TabIndex        =   0
      Top             =   120
      Width           =   4335
   End
   Begin VB.Menu mnuFile 
      Caption         =   "&File"
      Begin VB.Menu mnuFileAdd 
         Caption         =   "&Add Item..."
         Shortcut        =   ^N
      End
      Begin VB.Menu mnuFileSep 
         Caption         =   "-"
      End
      Begin VB.Menu mnuFileExit 
         Caption         =   "E&xit"
      End
   End
   Begin VB.Menu mnuHelp 
      Caption         =   "&Help"
      Begin VB.Menu mnuHelpAbout 
         Caption         =   "&About"
      End
   End
End
Attribute VB_Name = "frmMain"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub Form_Load()
    InitialiseStock
    AddItem "Bolts", 120, 0.05
    AddItem "Washers", 8, 0.02
    RefreshList
End Sub

Private Sub RefreshList()
    Dim lngIndex As Long
    lstItems.Clear
    For lngIndex = 1 To ItemCount
        lstItems.AddItem CStr(lngIndex)
    Next lngIndex
    txtValue.Text = Format$(StockValue, "Currency")
End Sub

Private Sub cmdAdd_Click()
    frmItem.Show vbModal, Me
    RefreshList
End Sub

Private Sub cmdReorder_Click()
    MsgBox ItemsToReorder, vbInformation, "Reorder"
End Sub

Private Sub mnuFileAdd_Click()
    cmdAdd_Click
End Sub

Private Sub mnuFileExit_Click()
    Unload Me
End Sub

Private Sub mnuHelpAbout_Click()
    MsgBox "Inventory 1.0", vbInformation
End Sub
