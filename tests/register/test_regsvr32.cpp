// The registration utility of this build (regsvr32) run on the built add-in library: registering and
// unregistering it, its arguments, and a copy of the library in a folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/registry/Registry.h"
#include "settings/modRegistry.h"
#include "support/Spawn.h"

namespace {

// Runs the built regsvr32 on the add-in library and checks its exit status, its messages and the
// keys it leaves in a store file. Each test makes a temporary folder for the store, names the file
// to the child in QORVEXPLIM_REGISTRY, and reads it back with Value once the child has ended. Two
// tests go through the shell and have to quote their paths; the other two spawn the program with a
// list of arguments. Registering comes before unregistering throughout, because a value reported
// as absent proves a removal only if it was there before.
int RunRegsvr32(const std::string& registryFile, const std::string& arguments) {
    // The single quotes keep a path with blanks in one piece. The arguments are added as they are,
    // so the caller has to quote each library path.
    const std::string command = "QORVEXPLIM_REGISTRY='" + registryFile + "' '" + QP_REGSVR32 + "' /s " + arguments;
    // This is the wait status of std::system and not the exit code: on Linux an exit with 3 comes
    // back as 768. Callers may therefore compare it only with 0.
    return std::system(command.c_str());
}

std::string Value(const std::string& registryFile, registry::HKEY root, const std::string& key,
                  const std::string& name) {
    // The file is opened anew for each value, so a read sees what the latest child wrote. An empty
    // name asks for the key's default value, and a value that is absent comes back as "Not Found".
    registry::UseStore(registry::OpenStore(registryFile));
    auto value = modRegistry::GetRegValue(root, key, name);
    // Going back to a store in memory keeps later registry calls of this process off the file,
    // which the next child will write.
    registry::UseStore(registry::OpenStore(":memory:"));
    return value;
}

// The documentation model's classes, registered with fixed class ids (the type collection as colUDTS).
const struct {
    // Comes after "QorvexPlim." to form the program id, as in QorvexPlim.clsEnum.
    const char* name;
    // Written with its braces, since it serves both as the value stored under the program id and
    // as the name of the key below CLSID.
    const char* clsid;
} kDocumentationClasses[] = {
    {"clsEnum", "{D6D7D1D4-3832-4567-A065-FD2AE195CBE6}"},       {"clsMember", "{EBD3057E-21C9-4CC0-B763-87C2293CE603}"},
    {"clsUDT", "{B1DBA141-9AAE-409A-A402-552D9B13E3FE}"},        {"clsUDTMember", "{2EBCB953-58F3-4005-906B-728D5AF8340A}"},
    {"clsEvent", "{DC04890A-AE7C-4F5C-9D2E-5FC6EC93DA11}"},      {"clsParameter", "{0B7F445D-03D9-4607-86EA-2AE6D32151EA}"},
    {"clsConst", "{0E432481-9CC2-455D-A559-ADCF04C37215}"},      {"clsProperty", "{6AC41EE9-2F5E-4FC3-B079-F36D7782AF82}"},
    {"clsReferences", "{1A628CD6-0CF4-441D-8D84-942F53BEFB35}"}, {"colEnums", "{4786B44C-089E-4B04-B462-B9DE85E4D6F0}"},
    {"colMembers", "{364815B8-2CC7-481F-8927-EAB32411EEB5}"},    {"colUDTS", "{95BD01E6-BA9D-4666-B6DB-386181FC32FD}"},
    {"colUDTMembers", "{423E3D06-D53C-43A3-98F1-5DBDF8388632}"}, {"colEvents", "{1078232D-1112-445F-8934-B8BB0E2E490C}"},
    {"colParameters", "{1459F725-3B10-4B3E-9012-E9E578E9AEDF}"}, {"colConsts", "{D047790A-3E31-47EF-BD24-95C292EF0BD6}"},
    {"colProperties", "{B6181989-D935-4CED-85B5-EDCBE19B50A0}"}, {"colReferences", "{0E656B4B-92CD-426F-B244-5315DF7F19F8}"},
};

}  // namespace

TEST(Registration, Regsvr32WritesAndRemovesTheKeysOfTheAddIn) {
    const auto folder = std::filesystem::temp_directory_path() / ("qp_registration_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string store = (folder / "registry.db").string();
    // The utility stores the library's path and the checks compare it as text, so the test passes
    // an absolute path without symbolic links and expects the same one back.
    const std::string library = std::filesystem::canonical(QP_ADDIN_LIBRARY).string();
    const std::string addInKey = "Software\\Microsoft\\Visual Basic\\6.0\\Addins\\QorvexPlim.Connect";
    const std::string clsidKey = "CLSID\\{BA647067-2F83-494A-BDE8-4FB5D6F83CFC}";

    ASSERT_EQ(RunRegsvr32(store, "'" + library + "'"), 0);
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "FriendlyName"), "QorvexPlim V3");
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "LoadBehavior"), "001");
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "CommandLineSafe"), "001");
    // Only the beginning of the description is compared, so its later wording may change without
    // breaking the test.
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "Description").rfind("Qorvex V3 is an integrated", 0),
              0u);
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, clsidKey + "\\InprocServer32", ""), library);
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, "QorvexPlim.Connect\\CLSID", ""),
              "{BA647067-2F83-494A-BDE8-4FB5D6F83CFC}");
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, "TypeLib\\{73753A80-ABF5-4176-99D1-385A192FC938}\\3.0\\0\\win32", ""),
              library);
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, "QorvexPlim.clsDeclaration", ""), "QorvexPlim.clsDeclaration");
    // Both links that lead to a class are followed: from the program id to the class id, and from
    // the class id to the library file. For clsEnum these are QorvexPlim.clsEnum\CLSID and
    // CLSID\{D6D7D1D4-...}\InprocServer32.
    for (const auto& c : kDocumentationClasses) {
        const std::string progId = std::string("QorvexPlim.") + c.name;
        EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, progId + "\\CLSID", ""), c.clsid) << c.name;
        EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, std::string("CLSID\\") + c.clsid + "\\InprocServer32", ""),
                  library)
            << c.name;
    }

    // The same store is used again, so the values read above are the ones that have to be gone
    // now.
    ASSERT_EQ(RunRegsvr32(store, "/u '" + library + "'"), 0);
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "FriendlyName"), "Not Found");
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, clsidKey + "\\InprocServer32", ""), "Not Found");
    EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, "QorvexPlim.Connect\\CLSID", ""), "Not Found");
    for (const auto& c : kDocumentationClasses)
        EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, std::string("CLSID\\") + c.clsid, ""), "Not Found") << c.name;

    // Any status but 0 will do here, since RunRegsvr32 does not give the plain exit code.
    EXPECT_NE(RunRegsvr32(store, "'" + (folder / "missing.so").string() + "'"), 0);
    std::filesystem::remove_all(folder);
}

// As the platform's utility: every library named is handled in turn (the status that of the first that
// failed), and a flag it does not know stops it before any library, saying so, with status 1.
TEST(Registration, Regsvr32HandlesEveryLibraryInTurnAndRefusesAnUnknownFlag) {
    const auto folder = std::filesystem::temp_directory_path() / ("qp_regsvr32_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string store = (folder / "registry.db").string();
    const std::string library = std::filesystem::canonical(QP_ADDIN_LIBRARY).string();
    const std::string missing = (folder / "missing.so").string();
    const std::string addInKey = "Software\\Microsoft\\Visual Basic\\6.0\\Addins\\QorvexPlim.Connect";
    // Runs the utility without /s and gives back its plain exit code, with its error output in
    // err. The redirection empties err.txt at each run, so err never holds a message of an earlier
    // one.
    auto run = [&](const std::string& arguments, std::string& err) {
        const std::string errFile = (folder / "err.txt").string();
        const int status = std::system(("QORVEXPLIM_REGISTRY='" + store + "' '" + QP_REGSVR32 + "' " + arguments + " >/dev/null 2>'" +
                                        errFile + "'")
                                           .c_str());
        std::ifstream in(errFile);
        err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Takes the exit code out of the wait status, 768 becoming 3. A child that did not end by
        // itself gives -1, which equals none of the expected codes.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string err;
    EXPECT_EQ(run("/x '" + library + "'", err), 1);
    EXPECT_NE(err.find("Unrecognized flag: /x"), std::string::npos) << err;
    // The unknown flag stands after a known one and before a library that could be registered, so
    // the arguments have to be checked before anything is loaded.
    EXPECT_EQ(run("/s -Q '" + library + "'", err), 1);
    // One look covers both refused runs, as each of them named the real library.
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "FriendlyName"), "Not Found") << "nothing registered";

    // The library that loads comes first and the missing one second: the status is that of the
    // failure, yet the first registration stays.
    EXPECT_EQ(run("'" + library + "' '" + missing + "'", err), 3);
    EXPECT_NE(err.find(missing), std::string::npos) << err;
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "FriendlyName"), "QorvexPlim V3") << "the first registered";
    // The order is turned round, which shows that a failure does not keep the utility from the
    // libraries after it.
    EXPECT_EQ(run("/u '" + missing + "' '" + library + "'", err), 3);
    EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "FriendlyName"), "Not Found") << "the second unregistered";
    std::filesystem::remove_all(folder);
}

// As a command of this system: a library in the current folder is found by its bare name, as the
// platform's utility finds it; a long option is an option (--version answers, any other is refused
// before a library is loaded); and every message says whose it is.
TEST(Registration, Regsvr32FindsALibraryInTheCurrentFolderAndTakesLongOptionsAsOptions) {
    const auto folder = std::filesystem::temp_directory_path() / ("qp_regsvr32_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string store = (folder / "registry.db").string();
    const std::filesystem::path library = std::filesystem::canonical(QP_ADDIN_LIBRARY);
    // The bare file name, for the cases in which the library has to be found without a folder.
    const std::string name = library.filename().string();
    const std::string addInKey = "Software\\Microsoft\\Visual Basic\\6.0\\Addins\\QorvexPlim.Connect";
    // The cases share one store and run in this order, so each starts from what the one before it
    // left. Each registration is followed by its /u, which leaves the add-in unregistered for the
    // cases that must change nothing; a new case that registers needs the same.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out, err;  // what each stream starts with
        // Whether the add-in's key is there after the case, whichever case wrote or removed it.
        bool registered;
    } cases[] = {
        {{library.string()}, 0, "regsvr32: DllRegisterServer in \"" + library.string() + "\" succeeded.\n", "", true},
        {{"/u", library.string()}, 0, "regsvr32: DllUnregisterServer in \"" + library.string() + "\" succeeded.\n", "", false},
        {{name}, 0, "regsvr32: DllRegisterServer in \"" + name + "\" succeeded.\n", "", true},
        {{"/u", name}, 0, "regsvr32: DllUnregisterServer in \"" + name + "\" succeeded.\n", "", false},
        {{"--version"}, 0, std::string("regsvr32 ") + QP_VERSION + "\n", "", false},
        {{"--version", name}, 0, std::string("regsvr32 ") + QP_VERSION + "\n", "", false},
        {{"--frob", name}, 1, "", "regsvr32: Unrecognized flag: --frob\nusage: regsvr32 ", false},
        {{"/x", library.string()}, 1, "", "regsvr32: Unrecognized flag: /x\nusage: regsvr32 ", false},
        {{}, 1, "", "usage: regsvr32 ", false},
        {{"missing.so"}, 3, "", "regsvr32: The module \"missing.so\" failed to load: ", false},
        {{""}, 3, "", "regsvr32: The module name is empty: give the path of the library.\n", false},
    };
    for (const auto& c : cases) {
        // Joins the arguments into a label that goes with each failure, as the checks below are
        // the same lines for all cases.
        std::string shown;
        for (const auto& a : c.arguments) shown += a + " ";
        SCOPED_TRACE(shown);
        std::vector<std::string> argv{QP_REGSVR32};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        // The library's own folder is handed over for the run, because the cases with a bare file
        // name look for it in the current folder.
        const spawn::Result r = spawn::Run(folder, argv, "/dev/null", library.parent_path(), {"QORVEXPLIM_REGISTRY=" + store});
        EXPECT_EQ(r.status, c.status) << r.err;
        // Cuts the output to the length of the expected beginning, so text that varies, such as
        // the loader's reason after "failed to load: ", is left out.
        EXPECT_EQ(r.out.substr(0, c.out.size()), c.out) << r.out;
        EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
        // With nothing expected, the comparison of beginnings sets one empty text against another
        // and holds for any output. The stream has to be checked separately to be sure that it
        // stayed silent.
        if (c.out.empty()) {
            EXPECT_EQ(r.out, "");
        }
        if (c.err.empty()) {
            EXPECT_EQ(r.err, "");
        }
        EXPECT_EQ(Value(store, registry::HKEY_CURRENT_USER, addInKey, "FriendlyName") != "Not Found", c.registered);
    }
    std::filesystem::remove_all(folder);
}

// A copy of the library in a folder of its own, away from the platform's library that lies beside the
// built one: the utility, a program of the platform, loads the copy on its own platform and registers it.
TEST(Registration, Regsvr32RegistersACopyOfTheLibraryInAFolderOfItsOwn) {
    const auto folder = std::filesystem::temp_directory_path() / ("qp_regsvr32_copy_" + std::to_string(::getpid()));
    // A folder left under the same process id could still hold the copy, and copy_file fails when
    // its target exists.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "My Components");
    const std::string store = (folder / "registry.db").string();
    const std::filesystem::path copy = folder / "My Components" / "QorvexPlim.so";
    std::filesystem::copy_file(QP_ADDIN_LIBRARY, copy);
    const std::string inproc = "CLSID\\{BA647067-2F83-494A-BDE8-4FB5D6F83CFC}\\InprocServer32";
    // The first round registers and the second, with /u, unregisters what the first one wrote. The
    // first list spells out its type because the loop's element type is deduced from it; the inner
    // braces of the second give none.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{copy.string()}, {"/u", copy.string()}}) {
        std::vector<std::string> argv{QP_REGSVR32};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        // No shell takes part, so the blank in "My Components" needs no quotes.
        const spawn::Result r = spawn::Run(folder, argv, "/dev/null", {}, {"QORVEXPLIM_REGISTRY=" + store});
        EXPECT_EQ(r.status, 0) << r.err;
        // One argument means the registering round, which must have stored the path of the copy
        // and not that of the built library; two mean that the value is gone.
        EXPECT_EQ(Value(store, registry::HKEY_CLASSES_ROOT, inproc, ""), arguments.size() == 1 ? copy.string() : "Not Found");
    }
    std::filesystem::remove_all(folder);
}
