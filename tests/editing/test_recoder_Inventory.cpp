// The commands on a loaded copy of the example project: what the IDE keeps beside the code survives.
#include <unistd.h>

#include "EditingFixture.h"
#include "editing/modVBIDEFunctionsRecoder.h"

namespace editingtest {
namespace {

namespace K = modVBIDEFunctions::RecoderKey;

// Works on a copy in the test's own folder, so that Save writes there and leaves the example
// directory as it was.
class InventoryTest : public EditingTest {
protected:
    void SetUp() override {
        EditingTest::SetUp();
        inventory = folder / "Inventory";
        fs::create_directories(inventory);
        for (const auto& entry : fs::directory_iterator(fs::path(QP_EXAMPLES_DIR) / "Inventory"))
            fs::copy_file(entry.path(), inventory / entry.path().filename());
        // Comes after the loop, since the project file and its modules must be in the copied
        // folder before they can be opened.
        example = vbe->Open((inventory / "Inventory.vbp").string());
    }
    // A negative end falls back to the start, so a call with a line alone leaves a caret in column
    // 1. The command is handed only its key; the pane shown and the selection set before it tell
    // it where to work.
    void Run(std::string_view key, vbide::CodeModule& m, long line, long column = 1, long endLine = -1, long endColumn = -1) {
        m.CodePane()->Show();
        m.CodePane()->SetSelection(line, column, endLine < 0 ? line : endLine, endColumn < 0 ? column : endColumn);
        std::shared_ptr<vbide::CodeModule> out;
        modVBIDEFunctions::Get_Name_Of_Current_Procedure(key, -1, "", out);
    }
    fs::path inventory;
    std::shared_ptr<vbide::VBProject> example;
};

TEST_F(InventoryTest, AMembersAttributesStayWithItsTitle) {
    auto component = example->VBComponents()->Item("clsItem");
    vbide::CodeModule& m = *component->CodeModule();
    // One line number serves all four commands: commenting and uncommenting add no lines, the
    // handler goes in below the title, and the header, which goes above it, comes last.
    const long title = LineOf(m, "Public Property Get Name");
    Run(K::CommentBlock, m, title);
    Run(K::UncommentBlock, m, title);
    Run(K::RaiseError, m, title + 1);
    Run(K::ProcedureHeader, m, title);
    ASSERT_TRUE(component->Save());
    const std::string file = ReadFile(inventory / "clsItem.cls");
    EXPECT_NE(file.find("Public Property Get Name() As String\r\nAttribute Name.VB_UserMemId = 0\r\n\r\nOn Error GoTo errHandler"),
              std::string::npos)
        << file;
    EXPECT_NE(file.find("'*  Name         : Name"), std::string::npos);
    EXPECT_TRUE(reported.errors.empty());
}

TEST_F(InventoryTest, HeadersAndHandlersForEveryProcedureOfTheModule) {
    vbide::CodeModule& m = *example->VBComponents()->Item("modInventory")->CodeModule();
    for (std::string_view title : {"Public Sub InitialiseStock", "Public Function AddItem", "Public Function StockValue",
                                   "Public Function ItemsToReorder", "Public Function ItemCount"}) {
        // The title is looked up anew for each command, because the lines put in by the one before
        // shift what stands below them.
        Run(K::ShowError, m, LineOf(m, title));
        Run(K::ProcedureHeader, m, LineOf(m, title));
    }
    const std::string text = Text(m);
    long handlers = 0, headers = 0;
    for (std::size_t at = text.find(" errHandler: "); at != std::string::npos; at = text.find(" errHandler: ", at + 1)) ++handlers;
    for (std::size_t at = text.find("'*  Name "); at != std::string::npos; at = text.find("'*  Name ", at + 1)) ++headers;
    EXPECT_EQ(handlers, 5);
    EXPECT_EQ(headers, 5);
    // The third parameter goes on a second row with an empty label, and the comma stays at the end
    // of the first row.
    EXPECT_NE(text.find("'*  Parameters   : strName - String, lngQuantity - Long,\r\n'*               : curPrice - Currency"),
              std::string::npos);
    EXPECT_NE(text.find("'*  Returns      : clsItem"), std::string::npos);
    EXPECT_TRUE(reported.errors.empty());
}

}  // namespace
}  // namespace editingtest
