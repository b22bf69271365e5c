VERSION 5.00
Begin VB.Form frmItem 
   BorderStyle     =   3  'Fixed Dialog
   Caption         =   "Add Item"
   ClientHeight    =   2055
   ClientLeft      =   45
   ClientTop       =   330
   ClientWidth     =   4215
   LinkTopic       =   "Form1"
   MaxButton       =   0   'False
   MinButton       =   0   'False
   ScaleHeight     =   2055
   ScaleWidth      =   4215
   ShowInTaskbar   =   0   'False
   StartUpPosition =   1  'CenterOwner
   Begin VB.TextBox txtName 
      Height          =   285
      Left            =   1320
      TabIndex        =   1
      Top             =   120
      Width           =   2775
   End
   Begin VB.TextBox txtQuantity 
      Height          =   285
      Index           =   0
      Left            =   1320
      TabIndex        =   3
      Text            =   "0"
      Top             =   540
      Width           =   1095
   End
   Begin VB.TextBox txtQuantity 
      Height          =   285
      Index           =   1
      Left            =   1320
      TabIndex        =   5
      Text            =   "0.00"
      Top             =   960
      Width           =   1095
   End
   Begin VB.CommandButton cmdOK 
      Caption         =   "OK"
      Default         =   -1  'True
      Height          =   375
      Left            =   1680
      TabIndex        =   6
      Top             =   1560
      Width           =   1095
   End
   Begin VB.CommandButton cmdCancel 
      Cancel          =   -1  'True
      Caption         =   "Cancel"
      Height          =   375
      Left            =   3000
      TabIndex        =   7
      Top             =   1560
      Width           =   1095
   End
   Begin VB.Label lblName 
      Caption         =   "&Name:"
      Height          =   255
      Left            =   120
      TabIndex        =   0
      Top             =   150
      Width           =   1095
   End
   Begin VB.Label lblQuantity 
      Caption         =   "&Quantity:"
      Height          =   255
      Left            =   120
      TabIndex        =   2
      Top             =   570
      Width           =   1095
   End
   Begin VB.Label lblPrice 
      Caption         =   "&Price:"
      Height          =   255
      Left            =   120
      TabIndex        =   4
      Top             =   990
      Width           =   1095
   End
End
Attribute VB_Name = "frmItem"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

Private Sub cmdCancel_Click()
    Unload Me
End Sub

Private Sub cmdOK_Click()
    If Len(Trim$(txtName.Text)) = 0 Then
        MsgBox "Enter a name.", vbExclamation
        Exit Sub
    End If
    AddItem txtName.Text, CLng(txtQuantity(0).Text), CCur(txtQuantity(1).Text)
    Unload Me
End Sub
