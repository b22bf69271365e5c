// Registering the built add-in library with the built regsvr32, then unregistering it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/registry/Registry.h"
#include "settings/modRegistry.h"

namespace {

// Runs the built regsvr32 as a separate process on a registry file in a temporary folder, then
// reads that file to check the keys written and removed. The path of the file travels in an
// environment variable set for that one command, so the test process and the tool share nothing
// but the file. A second test makes the add-in through the class factory and connects it in this
// process.
int RunRegsvr32(const std::string& registryFile, const std::string& arguments) {
    // The arguments go to the shell as they are, so callers put quotes round the library path
    // themselves.
    const std::string command = "QORVEXPLIM_REGISTRY='" + registryFile + "' '" + QP_REGSVR32 + "' /s " + arguments;
    return std::system(command.c_str());
}

std::string Value(const std::string& registryFile, registry::HKEY root, const std::string& key,
                  const std::string& name) {
    // The file is opened anew for each read, since another process has written it in between;
    // afterwards the in-memory store is put back in use.
    registry::UseStore(registry::OpenStore(registryFile));
    auto value = modRegistry::GetRegValue(root, key, name);
    registry::UseStore(registry::OpenStore(":memory:"));
    return value;
}

}  // namespace

TEST(Registration, Regsvr32WritesAndRemovesTheKeysOfTheAddIn) {
    // The process number keeps test runs at the same time out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("qp_registration_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string store = (folder / "registry.db").string();
    // The registered path is compared as text, so it has to be the full path with links resolved;
    // canonical throws if the library does not exist.
    const std::string library = std::filesystem::canonical(QP_ADDIN_LIBRARY).string();
    const std::string addInKey = "Software\\Microsoft\\Visual Basic\\6.0\\Addins\\QorvexPlim.Connect";
    const std::string clsidKey = "CLSID\\{BA647067-2F83-494A-BDE8-4FB5D6F83CFC}";

    ASSERT_EQ(RunRegsvr32(store, "'" + library + "'"), 0);
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "FriendlyName"), "QorvexPlim V3");
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "LoadBehavior"), "001");
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "CommandLineSafe"), "001");
    // Searching backwards from position 0 can only match at the start, so this tests the beginning
    // of the text.
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "Description").rfind("Qorvex V3 is an integrated", 0),
              0u);
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, clsidKey + "\\InprocServer32", ""), library);
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, "QorvexPlim.Connect\\CLSID", ""),
              "{BA647067-2F83-494A-BDE8-4FB5D6F83CFC}");
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, "TypeLib\\{73753A80-ABF5-4176-99D1-385A192FC938}\\3.0\\0\\win32", ""),
              library);
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, "QorvexPlim.clsDeclaration", ""), "QorvexPlim.clsDeclaration");

    ASSERT_EQ(RunRegsvr32(store, "/u '" + library + "'"), 0);
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "FriendlyName"), "Not Found");
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, clsidKey + "\\InprocServer32", ""), "Not Found");
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, "QorvexPlim.Connect\\CLSID", ""), "Not Found");

    // The result of system is a wait status and not the plain exit code, so the test asks just for
    // a value other than 0.
    EXPECT_NE(RunRegsvr32(store, "'" + (folder / "missing.so").string() + "'"), 0);
    std::filesystem::remove_all(folder);
}

#include "host/AddInServer.h"
#include "host/Connect.h"
#include "platform/vbide/VBE.h"

TEST(Registration, TheClassFactoryMakesAConnectableAddIn) {
    registry::UseStore(registry::OpenStore(":memory:"));
    // A static switch: it stays off for tests that run later in the same process.
    Connect::InstallsErrorForm = false;
    auto object = AddInServer::ConnectFactory().CreateAddIn();
    ASSERT_NE(object.designer, nullptr);
    EXPECT_EQ(static_cast<void*>(dynamic_cast<Connect*>(object.designer.get())),
              static_cast<void*>(dynamic_cast<Connect*>(object.older.get())));
    auto vbe = vbide::VBE::Create();
    auto instance = std::make_shared<vbide::AddIn>("QorvexPlim.Connect");
    vbide::AddInConnection connection(vbe, instance, object.designer, object.older);
    EXPECT_FALSE(connection.Connect(vbide::ext_cm_AfterStartup).has_value());
    EXPECT_TRUE(connection.Connected());
    connection.Unload();
}
