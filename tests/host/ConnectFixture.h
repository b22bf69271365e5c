// A connected add-in on a fresh IDE and an in-memory settings store, and the bars printed as text.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "host/Connect.h"
#include "host/HostGlobals.h"
#include "host/ToolEntryPoints.h"
#include "host/modConnectLaunchers.h"
#include "host/frmTimerForm.h"
#include "platform/os/Clipboard.h"
#include "platform/registry/Registry.h"
#include "platform/registry/Settings.h"
#include "platform/vbide/AddIn.h"
#include "platform/vbide/CommandBars.h"
#include "platform/vbide/VBE.h"
#include "settings/modGeneral.h"
#include "support/Connected.h"
#include "support/ErrorRecorder.h"
#include "support/FirstRun.h"

using testsupport::SetOption;

class ConnectTest : public ::testing::Test {
protected:
    void SetUp() override {
        registry::UseStore(registry::OpenStore(":memory:"));
        Connect::InstallsErrorForm = false;
        os::Clipboard::Clear();
        vbe = vbide::VBE::Create();
        instance = std::make_shared<vbide::AddIn>("QorvexPlim.Connect");
    }
    void TearDown() override {
        host::tools::Close(modConnect::tool::HotKey);
        frmTimerForm::ReleaseDefault();
        connection.reset();
        connect.reset();
    }

    // Writes the first-run defaults, so a test can change them before connecting.
    void FirstRun() { modGeneral::CreateDefaultSettings(); }
    // Creates the add-in and connects it as the IDE does while it starts.
    void ConnectAddIn(vbide::ext_ConnectMode mode = vbide::ext_cm_AfterStartup) {
        connect = std::make_shared<Connect>();
        connection = std::make_unique<vbide::AddInConnection>(vbe, instance, connect, connect);
        connection->Connect(mode);
    }

    // One line per control: its caption (or tooltip), a group line as "----", popups with their items
    // indented below them, and the marks (hidden), (no face), (no click).
    std::string Print(const vbide::CommandBar& bar, int depth = 0) const {
        std::ostringstream out;
        for (const auto& control : bar.Controls()) {
            if (control->BuiltIn()) continue;
            const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
            if (control->BeginGroup()) out << indent << "----\n";
            out << indent;
            if (control->Type() == vbide::MsoControlType::Popup) out << "> ";
            out << control->Caption();
            if (!control->TooltipText().empty()) out << " [" << control->TooltipText() << "]";
            if (!control->Visible()) out << " (hidden)";
            if (control->Type() == vbide::MsoControlType::Popup) {
                out << "\n" << Print(*control->CommandBar(), depth + 1);
                continue;
            }
            if (!control->Face()) out << " (no face)";
            out << "\n";
        }
        return out.str();
    }
    std::string PrintBar(const vbide::BarIndex& index) const { return Print(*vbe->CommandBars()->Item(index)); }

    static std::string ReadFixture(const std::string& name) {
        std::ifstream in(std::string(QP_FIXTURES_DIR) + "/host/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    const testsupport::Connected connected{nullptr};  // not connected yet: what the connection sets goes with it
    ErrorRecorder errors;
    std::shared_ptr<vbide::VBE> vbe;
    std::shared_ptr<vbide::AddIn> instance;
    std::shared_ptr<Connect> connect;
    std::unique_ptr<vbide::AddInConnection> connection;
};
