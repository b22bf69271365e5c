Attribute VB_Name = "modInventory"
Option Explicit

' Stock levels below this are reported for reordering.
Public Const REORDER_LEVEL As Long = 10

Private mcolItems As Collection
Private mlngNextId As Long

Public Sub InitialiseStock()
    Set mcolItems = New Collection
    mlngNextId = 1
End Sub

Public Function AddItem(ByVal strName As String, ByVal lngQuantity As Long, ByVal curPrice As Currency) As clsItem
    Dim objItem As clsItem
    Set objItem = New clsItem
    objItem.Id = mlngNextId
    objItem.Name = strName
    objItem.Quantity = lngQuantity
    objItem.Price = curPrice
    mcolItems.Add objItem, CStr(mlngNextId)
    mlngNextId = mlngNextId + 1
    Set AddItem = objItem
End Function

Public Function StockValue() As Currency
    Dim objItem As clsItem
    Dim curTotal As Currency
    For Each objItem In mcolItems
        curTotal = curTotal + objItem.Quantity * objItem.Price
    Next objItem
    StockValue = curTotal
End Function

Public Function ItemsToReorder() As String
    Dim objItem As clsItem
    Dim strList As String
    For Each objItem In mcolItems
        If objItem.Quantity < REORDER_LEVEL Then
            strList = strList & objItem.Name & vbCrLf
        End If
    Next objItem
    ItemsToReorder = strList
End Function

Public Function ItemCount() As Long
    ItemCount = mcolItems.Count
End Function
