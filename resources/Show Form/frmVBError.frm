VERSION 5.00
Begin VB.Form frmVBError 
   Caption         =   "Application Error"
   ClientHeight    =   3480
   ClientLeft      =   4920
   ClientTop       =   2025
   ClientWidth     =   6570
   LinkTopic       =   "Form1"
   ScaleHeight     =   3480
   ScaleWidth      =   6570
   Begin VB.CommandButton cmdClose 
      Cancel          =   -1  'True
      Caption         =   "&Close"
      Default         =   -1  'True
      Height          =   345
      Left            =   5580
      TabIndex        =   7
      Top             =   3060
      Width           =   975
   End
   Begin VB.TextBox txtDescription 
      BackColor       =   &H8000000F&
      Height          =   1260
      Left            =   1275
      Locked          =   -1  'True
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      TabIndex        =   6
      Top             =   1740
      Width           =   5280
   End
   Begin VB.TextBox txtSource 
      BackColor       =   &H8000000F&
      BeginProperty Font 
         Name            =   "MS Sans Serif"
         Size            =   8.25
         Charset         =   0
         Weight          =   700
         Underline       =   0   'False
         Italic          =   0   'False
         Strikethrough   =   0   'False
      EndProperty
      Height          =   765
      Left            =   1275
      Locked          =   -1  'True
      MultiLine       =   -1  'True
      ScrollBars      =   2  'Vertical
      TabIndex        =   4
      Top             =   915
      Width           =   5280
   End
   Begin VB.TextBox txtErrorNo 
      BackColor       =   &H8000000F&
      Height          =   315
      Left            =   1275
      Locked          =   -1  'True
      TabIndex        =   2
      Top             =   540
      Width           =   5280
   End
   Begin VB.Label lblDesc 
      AutoSize        =   -1  'True
      Caption         =   "Description:"
      Height          =   195
      Left            =   75
      TabIndex        =   5
      Top             =   1890
      Width           =   840
   End
   Begin VB.Label lblSource 
      AutoSize        =   -1  'True
      Caption         =   "Source:"
      Height          =   195
      Left            =   75
      TabIndex        =   3
      Top             =   945
      Width           =   555
   End
   Begin VB.Label lblErrorNo 
      AutoSize        =   -1  'True
      Caption         =   "Number:"
      Height          =   195
      Left            =   75
      TabIndex        =   1
      Top             =   600
      Width           =   600
   End
   Begin VB.Label lblUserMessage 
      AutoSize        =   -1  'True
      Caption         =   "The application has generated an error."
      Height          =   195
      Left            =   1260
      TabIndex        =   0
      Top             =   180
      Width           =   3075
   End
End
Attribute VB_Name = "frmVBError"
Attribute VB_GlobalNameSpace = False
Attribute VB_Creatable = False
Attribute VB_PredeclaredId = True
Attribute VB_Exposed = False
Option Explicit

' The error to show; the caller sets it before showing the form modally.
Public Error As ErrObject

Private Sub cmdClose_Click()
    On Error Resume Next
    Me.Hide
End Sub

Private Sub Form_Load()
    txtErrorNo.Text = CStr(Error.Number)
    txtSource.Text = Error.Source
    txtDescription.Text = Error.Description
End Sub

Private Sub Form_Resize()
    Dim sngFixed As Single

    On Error Resume Next
    Me.AutoRedraw = False
    If Me.Width < 6690 Then Me.Width = 6690
    If Me.Height < 3885 Then Me.Height = 3885
    sngFixed = CLng(txtErrorNo.Top + txtErrorNo.Height + 60 + 970)
    txtSource.Height = (Me.Height - sngFixed) * 0.409
    txtDescription.Top = txtSource.Top + txtSource.Height + 60
    txtDescription.Height = (Me.Height - sngFixed) * 0.609
    cmdClose.Top = txtDescription.Top + txtDescription.Height + 50
    cmdClose.Left = Me.Width - 1110
    txtErrorNo.Width = Me.Width - 1425
    txtSource.Width = Me.Width - 1425
    txtDescription.Width = Me.Width - 1425
    lblSource.Top = txtSource.Top + 75
    lblDesc.Top = txtDescription.Top + 75
    Me.AutoRedraw = True
End Sub
