// The project search window: a find box with its history, the scope, five option boxes, the Search and
// Close buttons, the result grid (project, module, procedure, line, code) and a status bar.
//
// Where things live:
//   frmSearch.cpp        the window: design, load and defaults, enabling rules, the grid's click,
//                        double-click, Delete and marking, menus, Close and layout;
//   frmSearch_Find.cpp   the search: cmdSearch_Click and the procedures behind it (scope dispatch, find
//                        mode, regular-expression mode, result rows, grid columns, find history).
//
// The search runs on the IDE's thread. In find mode it lets the message loop turn once after every Find,
// which is where a click on Cancel (cmdClose while searching) reaches it; mblnStop then ends the loops
// and the rows found so far stay. The IDE's code is only read.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/forms/CommonControls.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace vbide {
class VBE;
class VBProject;
class VBComponent;
}  // namespace vbide
namespace regex {
class RegExp;
}

class frmSearch : public forms::Form {
public:
    frmSearch();
    ~frmSearch() override;

    // The IDE root object, set by the launcher.
    std::shared_ptr<vbide::VBE> vbInstance;
    // True from the start of a search until it ends or Cancel is clicked.
    bool mblnSearching = false;
    // Set by Cancel; ends the loops; False again when the search ends.
    bool mblnStop = false;
    // While True a blank find text is not reported (the launcher empties the grid this way).
    bool Loading = false;
    // Base widths of the five grid columns in twips.
    long mlngWidthOfColumnZero = 0, mlngWidthOfColumnOne = 0, mlngWidthOfColumnTwo = 0,
         mlngWidthOfColumnThree = 0, mlngWidthOfColumnFour = 0;

    bool WriteHeaders() const { return writeHeaders_; }
    void SetWriteHeaders(bool v) { writeHeaders_ = v; }

    // The Search command (button, Enter in the find box, the launcher).
    void cmdSearch_Click();
    // The window's caption from the scope.
    void cboScope_Click();
    void txtFind_Change();

    // The search procedures (frmSearch_Find.cpp).
    void Find_Item(const std::string& strFind, long lngSearchType, bool blnFindWholeWord, bool blnMatchCase,
                   bool blnPatternMatching, bool blnRegExp, forms::MSFlexGrid& objGrid);
    void SearchByRegExp(const std::shared_ptr<vbide::VBProject>& objProject,
                        const std::shared_ptr<vbide::VBComponent>& objComponent, bool blnMatchCase,
                        forms::MSFlexGrid& objGrid, std::string strItem);
    void AddToList();
    void SetGridColumns();
    bool LimitReached() const;

    forms::Frame fraSearch{*this, "fraSearch"};
    forms::TextBox txtFind{fraSearch, "txtFind"};
    forms::ComboBox cboFindWhat{fraSearch, "cboFindWhat"};
    forms::CommandButton cmdSearch{fraSearch, "cmdSearch"};
    forms::CommandButton cmdClose{fraSearch, "cmdClose"};
    forms::Frame fraScope{fraSearch, "fraScope"};
    forms::ComboBox cboScope{fraScope, "cboScope"};
    forms::Frame fraOptions{fraSearch, "fraOptions"};
    forms::CheckBox chkPattern{fraOptions, "chkPattern"};
    forms::CheckBox chkWholeWord{fraOptions, "chkWholeWord"};
    forms::CheckBox chkMatchCase{fraOptions, "chkMatchCase"};
    forms::CheckBox chkIgnoreComments{fraOptions, "chkIgnoreComments"};
    forms::CheckBox chkRegExp{fraOptions, "chkRegExp"};
    forms::MSFlexGrid grdResult{*this, "grdResult"};
    forms::TextBox txtCover{*this, "txtCover"};
    forms::StatusBar StatusBar1{*this, "StatusBar1"};
    forms::Menu mnuFile{*this, "mnuFile"};
    forms::Menu mnuFileOptions{mnuFile, "mnuFileOptions"};
    forms::Menu mnuFileSearch{mnuFileOptions, "mnuFileSearch"};
    forms::Menu mnuFileGeneral{mnuFileOptions, "mnuFileGeneral"};
    forms::Menu mnuFileSep{mnuFile, "mnuFileSep"};
    forms::Menu mnuFileExit{mnuFile, "mnuFileExit"};
    forms::Menu mnuHelp{*this, "mnuHelp"};
    forms::Menu mnuHelpContents{mnuHelp, "mnuHelpContents"};
    forms::Menu mnuHelpSep{mnuHelp, "mnuHelpSep"};
    forms::Menu mnuAbout{mnuHelp, "mnuAbout"};

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_KeyDown(int& keyCode, int shift) override;

private:
    // The window (frmSearch.cpp).
    void LoadDefaults();
    void SetSearchEnabled();
    void chkPattern_Click();
    void chkMatchCase_Click();
    void chkRegExp_Click();
    void cboFindWhat_Click();
    void cmdClose_Click();
    void ShowRowPosition();
    void grdResult_DblClick();
    void grdResult_KeyDown(int& keyCode);
    void grdResult_MouseDown();
    void mnuFileSearch_Click();

    // The search (frmSearch_Find.cpp).
    void RunSearch();
    void FindInAllProject(const std::shared_ptr<vbide::VBProject>& objProject, const std::string& strFind,
                          bool blnFindWholeWord, bool blnMatchCase, bool blnPatternMatching, bool blnRegExp,
                          forms::MSFlexGrid& objGrid);
    void FindInProject(const std::shared_ptr<vbide::VBProject>& objProject, const std::string& strFind,
                       bool blnFindWholeWord, bool blnMatchCase, bool blnPatternMatching, bool blnRegExp,
                       forms::MSFlexGrid& objGrid);
    void FindInModule(const std::shared_ptr<vbide::VBProject>& objProject,
                      const std::shared_ptr<vbide::VBComponent>& objComponent, const std::string& strFind,
                      bool blnFindWholeWord, bool blnMatchCase, bool blnPatternMatching, bool blnRegExp,
                      forms::MSFlexGrid& objGrid);
    void SearchByFind(const std::shared_ptr<vbide::VBProject>& objProject,
                      const std::shared_ptr<vbide::VBComponent>& objComponent, const std::string& strFind,
                      bool blnFindWholeWord, bool blnMatchCase, bool blnPatternMatching, forms::MSFlexGrid& objGrid);
    // Appends the row of one line of the component's code.
    void AddResultRow(forms::MSFlexGrid& objGrid, const std::string& project, vbide::VBComponent& component,
                      long line, bool leftTrim);
    void EndSearch();

    bool writeHeaders_ = false;
    bool mblnLimitResults = false;
    long mlngMaxResults = 0;
    long mlngResultCount = 0;
    long lngSearchType_ = 0;
    // The options a Find-mode search lists its rows with, read once when the search starts. A stored
    // Left Trim that is no Boolean ends each module's search without rows, as reading it there would.
    struct RowOptions {
        std::optional<bool> leftTrim;
        long linesAbove = 0;
        long linesBelow = 0;
    } rowOptions_;
    // A search is running (also after Cancel, until its loops have ended): a second Search is ignored.
    bool running_ = false;
    std::unique_ptr<regex::RegExp> mobjRegExp;
};
