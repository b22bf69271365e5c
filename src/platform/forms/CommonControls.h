// The common controls, one header each: image list, list view, tree view, image combo, progress bar,
// status bar, tab strip, the tabbed dialog (SSTab), the flex grid, the rich text box, the hot-key window
// and the base of the add-in's own user controls; their keyed collections in KeyedItems.h.
#pragma once

#include "platform/forms/HotKeyWindow.h"
#include "platform/forms/ImageCombo.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/KeyedItems.h"
#include "platform/forms/ListView.h"
#include "platform/forms/MSFlexGrid.h"
#include "platform/forms/ProgressBar.h"
#include "platform/forms/RichTextBox.h"
#include "platform/forms/SSTab.h"
#include "platform/forms/StatusBar.h"
#include "platform/forms/TabStrip.h"
#include "platform/forms/TreeView.h"
#include "platform/forms/UserControl.h"
