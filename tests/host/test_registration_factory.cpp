// The add-in library's class factory: the object it makes connects to an IDE as the add-in.
#include <gtest/gtest.h>

#include <memory>

#include "host/AddInServer.h"
#include "host/Connect.h"
#include "platform/registry/Registry.h"
#include "platform/vbide/AddIn.h"
#include "platform/vbide/VBE.h"

// Makes an add-in object through the class factory, then connects it to a model IDE and unloads
// it.
TEST(Registration, TheClassFactoryMakesAConnectableAddIn) {
    registry::UseStore(registry::OpenStore(":memory:"));
    Connect::InstallsErrorForm = false;
    auto object = AddInServer::ConnectFactory().CreateAddIn();
    ASSERT_NE(object.designer, nullptr);
    // The object is handed out through two interfaces whose pointers may differ in address;
    // casting both to Connect shows that they belong to one object.
    EXPECT_EQ(static_cast<void*>(dynamic_cast<Connect*>(object.designer.get())),
              static_cast<void*>(dynamic_cast<Connect*>(object.older.get())));
    auto vbe = vbide::VBE::Create();
    auto instance = std::make_shared<vbide::AddIn>("QorvexPlim.Connect");
    vbide::AddInConnection connection(vbe, instance, object.designer, object.older);
    EXPECT_FALSE(connection.Connect(vbide::ext_cm_AfterStartup).has_value());
    EXPECT_TRUE(connection.Connected());
    connection.Unload();
}
