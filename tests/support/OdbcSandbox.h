// A private ODBC set-up for a test program: its own odbcinst.ini (the machine's drivers) and odbc.ini
// (ODBCSYSINI, ODBCINI) in a temporary folder, with SQLite data sources on files there and PostgreSQL
// data sources on a throw-away cluster that is started on first use.
//
// unixODBC reads the paths of its ini files once per process, so the sandbox is made once, before the
// first ODBC call, with every data source the program uses: call odbc_test::Sandbox() first.
//
// The PostgreSQL cluster (initdb and pg_ctl, run as the "postgres" user when the program runs as root)
// listens on a free local port with password authentication, is stopped when the program ends, and is
// reported unavailable (the tests then skip) when it cannot be started.
#pragma once

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

namespace odbc_test {

namespace fs = std::filesystem;

inline constexpr const char* kPgUser = "qpuser";
inline constexpr const char* kPgPassword = "Secr3t;{pw}";

inline int FreePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t len = sizeof a;
    int port = 54329;
    if (s >= 0 && ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    if (s >= 0) ::close(s);
    return port;
}

inline std::string PgBin() {
    for (const char* v : {"17", "16", "15", "14", "13"}) {
        const std::string dir = std::string("/usr/lib/postgresql/") + v + "/bin";
        if (fs::exists(dir + "/initdb")) return dir;
    }
    return {};
}

class SandboxT {
public:
    SandboxT() {
        char pattern[] = "/tmp/qp-odbc-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        port_ = FreePort();
        std::ifstream in("/etc/odbcinst.ini");
        const std::string drivers{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The drivers stay loaded until the program ends, so that the leak checker can name the leaks
        // of their own (tests/support/lsan-odbc.supp lists them).
        std::string kept;
        for (std::size_t at = 0; at < drivers.size();) {
            const auto end = drivers.find('\n', at);
            const std::string line = drivers.substr(at, end == std::string::npos ? std::string::npos : end - at);
            kept += line + "\n";
            if (line.starts_with("[")) kept += "DontDLClose=1\n";
            at = end == std::string::npos ? drivers.size() : end + 1;
        }
        std::ofstream(dir_ + "/odbcinst.ini") << kept;
        // The driver manager unloads a driver after a failed login whatever the set-up says; held open
        // here, the drivers and their libraries stay mapped. Privately: a driver defines the driver
        // manager's function names, and made global before the driver manager is loaded (ADO's adapter
        // loads it at the first call) it would answer for them.
        for (const char* lib : {"psqlodbcw.so", "psqlodbca.so", "libsqlite3odbc.so"})
            ::dlopen((std::string("/usr/lib/x86_64-linux-gnu/odbc/") + lib).c_str(), RTLD_NOW | RTLD_LOCAL);
        std::ofstream(dir_ + "/odbc.ini") << "";
        std::ofstream ini(dir_ + "/user-odbc.ini");
        for (const char* name : {"QpSqlite", "QpSqliteCopy", "QpSqliteBench"})
            ini << "[" << name << "]\nDriver=SQLite3\nDatabase=" << dir_ << "/" << name << ".db\nTimeout=2000\n\n";
        for (const char* name : {"QpPg", "QpPgCopy"})
            ini << "[" << name << "]\nDriver=PostgreSQL Unicode\nServername=127.0.0.1\nPort=" << port_
                << "\nDatabase=" << (std::string(name) == "QpPg" ? "qpdb" : "qpcopy")
                << "\nBoolsAsChar=0\nTextAsLongVarchar=0\nUnknownsAsLongVarchar=0\nMaxVarcharSize=10000\n\n";
        // A data source whose name would end the DSN attribute early if it were not braced.
        ini << "[Qp;Braced]\nDriver=SQLite3\nDatabase=" << dir_ << "/braced.db\n\n";
        ini.close();
        ::setenv("ODBCSYSINI", dir_.c_str(), 1);
        ::setenv("ODBCINI", (dir_ + "/user-odbc.ini").c_str(), 1);
    }
    ~SandboxT() {
        StopPostgres();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::string& Dir() const { return dir_; }
    std::string SqliteFile(const std::string& dsn) const { return dir_ + "/" + dsn + ".db"; }
    // Empties a SQLite data source's database.
    void ResetSqlite(const std::string& dsn) const {
        std::error_code ec;
        fs::remove(SqliteFile(dsn), ec);
    }

    // Starts the cluster on first use; answers why it cannot run ("" when it runs).
    const std::string& Postgres() {
        if (!pgTried_) {
            pgTried_ = true;
            pgProblem_ = StartPostgres();
        }
        return pgProblem_;
    }
    int Port() const { return port_; }
    // Runs SQL as the cluster's superuser on a database; answers whether psql succeeded.
    bool Psql(const std::string& db, const std::string& sql) {
        const std::string file = pgDir_ + "/cmd.sql";
        std::ofstream(file) << sql;
        Own(file);
        return Run(pgBin_ + "/psql -X -q -v ON_ERROR_STOP=1 -h 127.0.0.1 -p " + std::to_string(port_) +
                   " -U postgres -d " + db + " -f " + file + " >/dev/null 2>&1");
    }
    // Runs a file of SQL with psql as the superuser on a database, stopping at the first error, with
    // unaligned output and no headings; answers psql's exit status and what it wrote (both streams).
    int PsqlFile(const std::string& db, const std::string& sqlFile, std::string& output) {
        const std::string file = pgDir_ + "/run.sql", out = pgDir_ + "/run.out";
        fs::copy_file(sqlFile, file, fs::copy_options::overwrite_existing);
        Own(file);
        std::ofstream(out).close();
        Own(out);
        const int status = std::system(Wrapped(pgBin_ + "/psql -X -q -A -t -v ON_ERROR_STOP=1 -h 127.0.0.1 -p " +
                                               std::to_string(port_) + " -U postgres -d " + db + " -f " + file + " >" +
                                               out + " 2>&1").c_str());
        std::ifstream in(out);
        output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return status;
    }
    // Stops the server at once (the connection-failure tests), and again at the end.
    void StopPostgres() {
        if (pgRunning_) {
            Run(pgBin_ + "/pg_ctl -D " + pgDir_ + "/data -m immediate -w -t 20 stop >/dev/null 2>&1");
            pgRunning_ = false;
        }
    }

private:
    std::string Wrapped(const std::string& command) {
        return ::geteuid() == 0 ? "runuser -u postgres -- sh -c '" + command + "'" : command;
    }
    bool Run(const std::string& command) { return std::system(Wrapped(command).c_str()) == 0; }
    void Own(const std::string& path) {
        if (::geteuid() == 0) std::system(("chown postgres " + path).c_str());
    }
    std::string StartPostgres() {
        pgBin_ = PgBin();
        if (pgBin_.empty()) return "PostgreSQL is not installed";
        if (::geteuid() == 0 && std::system("id postgres >/dev/null 2>&1") != 0) return "no postgres user to run the server";
        pgDir_ = dir_ + "/pg";
        fs::create_directories(pgDir_);
        if (::geteuid() == 0) {
            std::system(("chown postgres " + pgDir_).c_str());
            std::system(("chmod 755 " + dir_).c_str());
        }
        // The superuser signs in without a password over the local socket only; everyone else, also
        // over TCP, with a password.
        std::ofstream(pgDir_ + "/pw") << "postgres\n";
        Own(pgDir_ + "/pw");
        if (!Run(pgBin_ + "/initdb -D " + pgDir_ + "/data -U postgres -E UTF8 --locale=C.UTF-8 -A scram-sha-256 --pwfile=" +
                 pgDir_ + "/pw >/dev/null 2>&1"))
            return "initdb failed";
        std::ofstream(pgDir_ + "/data/pg_hba.conf")
            << "host all postgres 127.0.0.1/32 trust\nhost all all 127.0.0.1/32 scram-sha-256\nlocal all all trust\n";
        Own(pgDir_ + "/data/pg_hba.conf");
        const std::string opts = "-c listen_addresses=127.0.0.1 -c port=" + std::to_string(port_) +
                                 " -c unix_socket_directories=" + pgDir_ + " -c fsync=off -c max_connections=20"
                                 " -c shared_buffers=16MB";
        if (!Run(pgBin_ + "/pg_ctl -D " + pgDir_ + "/data -l " + pgDir_ + "/log -w -t 30 -o \"" + opts +
                 "\" start >/dev/null 2>&1"))
            return "the server did not start (see " + pgDir_ + "/log)";
        pgRunning_ = true;
        const std::string password = std::string(kPgPassword);
        std::string quoted;
        for (char c : password) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        if (!Psql("postgres", std::string("CREATE USER ") + kPgUser + " PASSWORD '" + quoted + "';\n"
                              "CREATE DATABASE qpdb OWNER " + kPgUser + ";\nCREATE DATABASE qpcopy OWNER " + kPgUser + ";\n"))
            return "the test user and databases cannot be made";
        return {};
    }

    std::string dir_, pgDir_, pgBin_, pgProblem_;
    int port_ = 0;
    bool pgTried_ = false, pgRunning_ = false;
};

// The program's one sandbox, made on first use and removed (the server stopped) when the program ends.
inline SandboxT& Sandbox() {
    static SandboxT sandbox;
    return sandbox;
}

// In a test: skips it, with the reason, when the PostgreSQL cluster cannot run.
#define QP_REQUIRE_POSTGRES()                                                                  \
    do {                                                                                       \
        const std::string& why = ::odbc_test::Sandbox().Postgres();                            \
        if (!why.empty()) GTEST_SKIP() << "PostgreSQL tests skipped: " << why;                 \
    } while (0)

}  // namespace odbc_test
