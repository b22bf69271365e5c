// Window positions of modGeneral: every dialog's place and size under its position id.
#include "shared/modGeneral.h"

#include <cmath>
#include <functional>

#include "platform/forms/Form.h"
#include "platform/registry/Settings.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "shared/Globals.h"
#include "shared/WindowPositions.h"

namespace modGeneral {

namespace {

constexpr std::string_view kOptions = kOptionsSection;

// One of the four values: the stored number by the leading-number rule, `fallback` when missing.
void LoadOne(const std::string& valueName, long fallback, const std::function<void(long)>& assign) {
    vb::Quietly([&] {
        // An empty name comes from an unknown position id. The error ends this step inside
        // Quietly, so assign is never called and the window keeps its value.
        if (valueName.empty()) vb::Raise(5);
        // The fallback is passed as text, so a missing value takes the same conversion path as a
        // stored one.
        const std::string stored = vb::GetSetting(globals::AppName, kOptions, valueName, vb::CStr(fallback));
        // Rounded to the nearest whole number: "1200.6" gives 1201. A stored text that starts with
        // no number gives 0, not the fallback.
        assign(static_cast<long>(std::lround(vb::Val(stored))));
    });
}

void SaveOne(const std::string& valueName, long value) {
    vb::Quietly([&] {
        if (valueName.empty()) vb::Raise(5);
        vb::SaveSetting(globals::AppName, kOptions, valueName, vb::CStr(static_cast<double>(value)));
    });
}

}  // namespace

void GetLeftAndTop(std::string_view positionId, std::string& left, std::string& top, std::string& width,
                   std::string& height) {
    vb::Reported("modGeneral", "GetLeftAndTop", [&] {
        for (const auto& p : kPositions) {
            // Ids are compared exactly, case included, and the first match ends the search.
            if (p.id != positionId) continue;
            left = p.left;
            top = p.top;
            width = p.width;
            height = p.height;
            return;
        }
    });
}

void EachPositionValueName(const std::function<void(std::string_view name)>& visit) {
    for (const auto& p : kPositions)
        for (std::string_view name : {p.left, p.top, p.width, p.height}) visit(name);
}

void LoadFormPosition(forms::Form& window, std::string_view positionId) {
    // These stay empty for an unknown id, and LoadOne then skips all four, leaving the window
    // untouched.
    std::string left, top, width, height;
    vb::Quietly([&] { GetLeftAndTop(positionId, left, top, width, height); });
    LoadOne(left, 500, [&](long v) { window.SetLeft(v); });
    LoadOne(top, 500, [&](long v) { window.SetTop(v); });
    LoadOne(width, 3000, [&](long v) { window.SetWidth(v); });
    LoadOne(height, 3000, [&](long v) { window.SetHeight(v); });
}

void SaveFormPosition(forms::Form& window, std::string_view positionId) {
    vb::Quietly([&] {
        const std::string saving = vb::GetSetting(globals::AppName, kOptions, kSaveWindowLocation, "0");
        // Checked as numeric first because CDbl fails on other text; a text such as "yes"
        // therefore counts as off.
        if (!vb::IsNumeric(saving) || vb::CDbl(saving) == 0) return;
        // A minimised or maximised window reports that state's size, not its place on the screen.
        if (window.WindowState() != forms::vbNormal) return;
        std::string left, top, width, height;
        GetLeftAndTop(positionId, left, top, width, height);
        // SaveOne guards its own write, so one failed write does not stop the next. Reading the
        // window's property happens outside that guard: a failure there ends the whole save,
        // keeping what was already written.
        SaveOne(left, window.Left());
        SaveOne(top, window.Top());
        SaveOne(width, window.Width());
        SaveOne(height, window.Height());
    });
}

}  // namespace modGeneral
