/*
 * Sets up a task list control and fills it from the stored settings; a row's key and the settings
 * value behind its check mark come from the same target and kTasks entry.
 */
#include "maintenance/modGeneralTasks.h"

#include "platform/forms/CommonControls.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "settings/Options.h"

namespace CodeMaintenanceTasks {

std::string Key(std::string_view target, const Task& task) { return std::string(target) + " " + std::string(task.words); }

// Every target other than kProject gets the module value, so a caller must rule out unknown
// targets first, as LoadOptionsIntoListview does.
std::string_view ValueName(std::string_view target, const Task& task) {
    return target == kProject ? task.projectValue : task.moduleValue;
}

void DesignTaskList(forms::ListView& list, long left, long top, long width, long height) {
    list.SetView(forms::lvwReport);
    list.SetCheckboxes(true);
    list.SetLabelEdit(forms::lvwManual);
    list.SetHideColumnHeaders(true);
    list.SetFullRowSelect(true);
    list.Columns().Add(-1, "Options", "Options", width - 285);
    list.Move(left, top, width, height);
    // Manual label editing only keeps a click from starting an edit; a nonzero cancel also refuses
    // one started from code.
    list.BeforeLabelEdit = [](int& cancel) { cancel = 1; };
}

}  // namespace CodeMaintenanceTasks

namespace modGeneral {

void LoadOptionsIntoListview(forms::ListView& list, std::string_view target) {
    using namespace CodeMaintenanceTasks;
    vb::Reported("modGeneral", "LoadOptionsIntoListview", [&] {
        list.Items().Clear();
        if (target != kProject && target != kModule) return;
        for (const Task& task : kTasks) {
            forms::ListItem& item = list.Items().Add(-1, Key(target, task), std::string(task.caption));
            // the first four have no default of their own: the version defaults write them
            const std::string stored = settings::OptionText(ValueName(target, task),
                                                      task.required ? "" : "0");
            // The row is added before its text is converted, so a text CBool rejects leaves this
            // row in the list and the later tasks out.
            item.SetChecked(vb::CBool(stored));
        }
    });
}

}  // namespace modGeneral
