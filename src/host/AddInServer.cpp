/*
 * Builds the registration entry of the add-in library and hands out the factory that creates
 * Connect objects. AddPublicClasses collects classes in a list that lasts as long as the library,
 * and Registration copies that list into the entry it returns. A class therefore has to be added
 * before Registration is called, because an entry already returned does not change. The factory
 * does not depend on the list.
 */
#include "host/AddInServer.h"

#include "host/Connect.h"
#include "codereaders/clsDeclaration.h"
#include "codereaders/colDeclarations.h"
#include "shared/frmAbout.h"
#include "shared/Globals.h"

namespace AddInServer {
namespace {

class ConnectClassFactory final : public com::ClassFactory {
public:
    com::AddInObject CreateAddIn() override {
        // One object fills both parts of the result, so both share its state and lifetime. It must
        // be owned by a shared_ptr, because the hot key step takes weak_from_this.
        auto connect = std::make_shared<Connect>();
        return {connect, connect};
    }
};

// The public classes the upper layers add as the library loads: a registry of the library, which its
// registration writes out.
std::vector<com::ClassEntry>& UpperClasses() {
    // Built on the first call, so code that runs during static initialisation can already add to
    // it.
    static std::vector<com::ClassEntry> classes;
    return classes;
}

}  // namespace

void AddPublicClasses(std::vector<com::ClassEntry> classes) {
    for (auto& c : classes) {
        // An earlier entry with the same clsid gives way to the new one, which goes to the end:
        // adding A, B, A leaves B, A.
        std::erase_if(UpperClasses(), [&](const com::ClassEntry& e) { return e.clsid == c.clsid; });
        UpperClasses().push_back(std::move(c));
    }
}

com::ServerEntry Registration(const std::string& path) {
    com::ServerEntry server;
    server.libraryName = "QorvexPlim";
    server.libid = kLibId;
    server.version = std::to_string(globals::VersionMajor) + "." + std::to_string(globals::VersionMinor);
    server.path = path;
    server.classes = {
        {"Connect", kConnectClsid},
        {"clsDeclaration", std::string(clsDeclaration::ClassId)},
        {"colDeclarations", std::string(colDeclarations::ClassId)},
    };
    server.classes.insert(server.classes.end(), UpperClasses().begin(), UpperClasses().end());
    const std::string crlf2 = "\r\n\r\n";
    server.addIn = com::AddInEntry{
        "QorvexPlim.Connect", "QorvexPlim V3",
        "Qorvex V3 is an integrated and highly configurable Add-in suite for MS Visual Basic 6." + crlf2 +
            "Its main purpose is to remove the repetitive elements to programming in VB allowing you to focus on "
            "more important tasks. " +
            crlf2 + "The suite comprises a total of 36 main add-ins with many other functions available." + crlf2 +
            "Visit '" + frmAbout::WebHost() + "' for the latest info.",
        1, 1};
    return server;
}

com::ClassFactory& ConnectFactory() {
    // The library's one class object, as an in-process server hands out: it holds nothing of a connection.
    static ConnectClassFactory factory;
    return factory;
}

}  // namespace AddInServer
