// An IDE with a new project and the add-in connected as the IDE connects it at start-up, with the
// first-run options, a fixed clock and user, the message boxes shown, the errors reported, the host's log
// lines and a record of the tool entry points reached.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editing/EditingFixture.h"
#include "host/Connect.h"
#include "host/ToolEntryPoints.h"
#include "host/frmTimerForm.h"
#include "host/modConnectLaunchers.h"
#include "platform/forms/User.h"
#include "platform/os/FileSystem.h"
#include "platform/os/System.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vbide/AddIn.h"
#include "platform/vbide/code/CodeModule.h"
#include "platform/vbide/code/CodePane.h"
#include "platform/vbide/Window.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/designer/Designer.h"
#include "platform/vbide/project/VBComponent.h"
#include "platform/vbide/VBE.h"
#include "platform/vbide/project/VBProject.h"
#include "settings/modGeneral.h"
#include "shared/Globals.h"
#include "support/Connected.h"
#include "support/FirstRun.h"

namespace hosttest {

using testsupport::SetOption;

namespace fs = std::filesystem;

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        editingtest::StartFirstRun();
        vb::SetReporter([this](const vb::Error& e) { errors.push_back(e); });
        host::tools::SetLogSink([this](const std::string& line) { log.push_back(line); });
        folder = editingtest::FreshFolder("qp-host2");
        vbe = vbide::VBE::Create();
        project = vbe->VBProjects()->Add(vbide::vbext_pt_StandardExe);
        connected.emplace(nullptr);  // not connected yet: what the test's connection sets goes with it
    }

    void TearDown() override {
        for (const auto& name : registered) host::tools::Unregister(name);
        host::tools::RegisterBuiltInTools();  // what a recording entry replaced
        // The forms the add-in keeps between calls go with it, so the next test starts afresh.
        if (connection && connection->Connected()) connection->Unload();
        frmTimerForm::ReleaseDefault();
        connection.reset();
        addin.reset();
        connected.reset();
        globals::SetAddInFolder(QP_RESOURCES_DIR);
        host::tools::SetLogSink({});
        vb::SetReporter({});
        vb::SetClock(nullptr);
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    // Connects the add-in as the IDE does at its start-up (connection, then start-up complete).
    void ConnectAddIn() {
        addin = std::make_shared<Connect>();
        connection = std::make_unique<vbide::AddInConnection>(vbe, std::make_shared<vbide::AddIn>("QorvexPlim.Connect"),
                                                              addin, addin);
        connection->Connect(vbide::ext_cm_Startup);
        // The connection installs the error form as the reporter; the tests read the errors instead.
        vb::SetReporter([this](const vb::Error& e) { errors.push_back(e); });
    }

    // The add-in object without the connection sequence: its IDE set, as the handlers need it.
    void BareAddIn() {
        addin = std::make_shared<Connect>();
        addin->vbInstance = vbe;
        connected.emplace(vbe);
    }

    std::string Option(std::string_view name) { return vb::GetSetting(globals::AppName, "Options", name); }

    // Registers a recording entry point for a tool (removed again at the end of the test).
    void Record(std::string_view name) {
        registered.emplace_back(name);
        host::tools::Register(
            std::string(name), [this, n = std::string(name)](host::tools::Launch& launch) {
                reached.push_back(n);
                texts.push_back(launch.text);
            },
            [this, n = std::string(name)] { closed.push_back(n); });
    }

    std::vector<std::string> Prompts() const { return editingtest::ShownPrompts(); }

    vbide::CommandBar& Bar(long index) { return *vbe->CommandBars()->Item(index); }
    std::vector<std::string> Captions(long bar) {
        std::vector<std::string> out;
        for (const auto& control : Bar(bar).Controls()) out.push_back(control->Caption());
        return out;
    }
    bool HasCaption(long bar, std::string_view caption) {
        for (const auto& control : Bar(bar).Controls())
            if (control->Caption() == caption) return true;
        return false;
    }

    vbide::VBComponent& First() { return *project->VBComponents()->Item(1); }
    vbide::VBForm& Designer() { return *First().Designer(); }

    fs::path folder;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::VBProject> project;
    std::shared_ptr<Connect> addin;
    std::unique_ptr<vbide::AddInConnection> connection;
    std::optional<testsupport::Connected> connected;
    std::vector<vb::Error> errors;
    std::vector<std::string> log;
    std::vector<std::string> registered, reached, texts, closed;
};

}  // namespace hosttest
