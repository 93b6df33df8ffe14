/*
 * Runs a throw-away PostgreSQL server for the tests and hands out databases on it. Shared() builds
 * the one instance under a lock; its constructor finds the binaries, picks the user, makes the
 * folder, runs initdb to its end, then starts postgres and polls until it answers. Admin() builds
 * the connection text from folder_ and port_, and NewDatabase() and EndSessions() connect through
 * it. Stop() undoes the start, both from the destructor and from a constructor that fails half
 * way, so folder_ and pid_ must always say what there is to clean up.
 */
#include "tests/server/PgCluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace ph::server::test {

namespace {

namespace fs = std::filesystem;

bool HasServer(const fs::path& bin) {
    std::error_code e;
    return fs::exists(bin / "initdb", e) && fs::exists(bin / "postgres", e);
}

// The folder of initdb and postgres, or "" when there is none.
std::string FindBinaries() {
    // A set variable decides alone: when its folder lacks a server, the system folder is not
    // tried.
    if (const char* dir = std::getenv("PAIRHEAP_PG_BINDIR"); dir && *dir)
        return HasServer(dir) ? dir : "";
    const fs::path root = "/usr/lib/postgresql";
    std::error_code e;
    long best = -1;
    fs::path found;
    // With `e` a missing root gives an empty range instead of an exception, so the result is "".
    for (const auto& entry : fs::directory_iterator(root, e)) {
        const std::string name = entry.path().filename().string();
        char* end = nullptr;
        const long version = std::strtol(name.c_str(), &end, 10);
        // Versions compare as numbers, so 14 beats 9, and a name with anything after the digits is
        // skipped. `best` moves only after HasServer passes, so a newer folder without a server
        // does not hide an older one.
        if (name.empty() || *end != '\0' || version <= best) continue;
        if (!HasServer(entry.path() / "bin")) continue;
        best = version;
        found = entry.path() / "bin";
    }
    return found.string();
}

// Who the cluster runs as: the current user, or "postgres" for root.
struct RunAs {
    uid_t uid = 0;
    gid_t gid = 0;
    bool switchUser = false;
};

RunAs ClusterUser() {
    if (::geteuid() != 0) return {::geteuid(), ::getegid(), false};
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // An unknown user is reported as 0 with `found` null, hence both checks. `found` points into
    // `entry`, so the ids are copied out before returning.
    if (::getpwnam_r("postgres", &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        throw std::runtime_error(
            "the tests run as root, which PostgreSQL refuses, and there is no \"postgres\" user "
            "to run the test cluster as (the postgresql package makes it)");
    return {found->pw_uid, found->pw_gid, true};
}

std::string Tail(const fs::path& log) {
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    // Keeps the last 4000 bytes, where the error usually is: a log of 10000 bytes is cut from
    // offset 6000. A log that cannot be opened gives "".
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

// Starts `args` as `user` in `dir`, its output appended to `log`. With
// `dieWithParent` the child gets SIGQUIT (PostgreSQL's immediate shutdown)
// when this process dies, so a crashed test run leaves no server behind.
pid_t Spawn(const std::vector<std::string>& args, const RunAs& user, const fs::path& dir,
            const fs::path& log, bool dieWithParent) {
    // Built before the fork, because allocating in the child could wait on a lock that another
    // thread held at that moment. The pointers lead into `args`, which outlives the exec or the
    // return.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const std::string where = dir.string();
    // Opened before the change of user, so the child writes through the inherited descriptor and
    // needs no rights on the file. O_CLOEXEC closes the originals at exec; the copies dup2 makes
    // as 0, 1 and 2 stay open.
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (out < 0 || in < 0) throw std::runtime_error("cannot open " + log.string());
    // Lets the child notice a parent that died between the fork and prctl, for which no signal
    // would come.
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // The groups go first and the uid last, as without root the other two calls would fail. Each
    // failing step has its own exit code, 124 to 127, which the caller sees through waitpid.
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        if (user.switchUser &&
            (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 || ::setuid(user.uid) != 0))
            ::_exit(126);
        // Set after the change of user, which would clear it.
        if (dieWithParent && (::prctl(PR_SET_PDEATHSIG, SIGQUIT) != 0 || ::getppid() != parent))
            ::_exit(125);
        ::dup2(in, 0);
        ::dup2(out, 1);
        ::dup2(out, 2);
        if (::chdir(where.c_str()) != 0) ::_exit(124);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out);
    ::close(in);
    if (pid < 0) throw std::runtime_error("cannot start " + args[0]);
    return pid;
}

// Quotes a value of libpq "key=value" text.
std::string Quote(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        // Backslash and quote get a backslash in front: a'b becomes 'a\'b'.
        if (c == '\\' || c == '\'') out += '\\';
        out += c;
    }
    return out + "'";
}

struct ConnFree {
    void operator()(PGconn* c) const { PQfinish(c); }
};
struct ResultFree {
    void operator()(PGresult* r) const { PQclear(r); }
};

// PQconnectdb returns an object even when the connection fails, and null only without memory. The
// failed object holds the message and still needs PQfinish, which the unique_ptr does after the
// text is copied into the exception.
std::unique_ptr<PGconn, ConnFree> Connect(const std::string& conninfo) {
    std::unique_ptr<PGconn, ConnFree> c(PQconnectdb(conninfo.c_str()));
    if (!c || PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error(std::string("test cluster: ") +
                                 (c ? PQerrorMessage(c.get()) : "out of memory"));
    return c;
}

}  // namespace

bool PgCluster::Available(std::string& why) {
    if (!FindBinaries().empty()) return true;
    why =
        "PostgreSQL server binaries (initdb, postgres) are not installed: none in "
        "/usr/lib/postgresql/<version>/bin or PAIRHEAP_PG_BINDIR; scripts/setup installs them";
    return false;
}

bool PgCluster::Required() {
    const char* v = std::getenv("PAIRHEAP_REQUIRE_POSTGRES");
    return v && std::string(v) == "1";
}

PgCluster& PgCluster::Shared() {
    // Made once; a cluster that failed to start is not tried again by every test.
    static std::mutex mutex;
    // Destroyed at normal process exit, which runs Stop().
    static std::unique_ptr<PgCluster> cluster;
    static std::string failure;
    std::lock_guard lock(mutex);
    if (!cluster && failure.empty()) {
        try {
            cluster.reset(new PgCluster());
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    if (!cluster) throw std::runtime_error(failure);
    return *cluster;
}

PgCluster::PgCluster() {
    bin_ = FindBinaries();
    if (bin_.empty()) throw std::runtime_error("no PostgreSQL server binaries");
    const RunAs user = ClusterUser();

    // A Unix socket path has room for about 100 bytes.
    fs::path base = fs::temp_directory_path();
    // The longest socket path is then 60 bytes, 13 for "/ph-pg-XXXXXX" and 15 for "/.s.PGSQL."
    // with a five-digit port: 88.
    if (base.string().size() > 60) base = "/tmp";
    std::string pattern = (base / "ph-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
    // Set only once mkdtemp has made the folder and written its real name into `pattern`, since
    // Stop() deletes whatever folder_ names.
    folder_ = pattern;
    try {
        if (user.switchUser && ::chown(folder_.c_str(), user.uid, user.gid) != 0)
            throw std::runtime_error("cannot give " + folder_ + " to the postgres user");
        // Between 20000 and 59999; process 123456 gets 23456. With no TCP the number only names
        // the socket file, so two processes with the same port do not clash: their folders differ.
        port_ = 20000 + static_cast<int>(::getpid() % 40000);
        const fs::path dir = folder_;
        const fs::path data = dir / "data";

        // The superuser is "postgres" whichever system user runs the server, and "trust" asks for
        // no password; Admin() relies on both.
        const pid_t initdb =
            Spawn({bin_ + "/initdb", "-D", data.string(), "-A", "trust", "-U", "postgres", "-E",
                   "UTF8", "--locale=C", "--no-sync", "--wal-segsize=1"},
                  user, dir, dir / "initdb.log", false);
        int status = 0;
        ::waitpid(initdb, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("initdb of the test cluster failed:\n" +
                                     Tail(dir / "initdb.log"));

        // Durability settings are off: a test cluster is thrown away, and
        // no test here is about surviving a power cut. Small write-ahead
        // log segments keep the folder small, as several test processes
        // run at once.
        pid_ = Spawn({bin_ + "/postgres",
                      "-D",
                      data.string(),
                      "-k",
                      folder_,
                      "-p",
                      std::to_string(port_),
                      "-c",
                      "listen_addresses=",
                      "-c",
                      "fsync=off",
                      "-c",
                      "synchronous_commit=off",
                      "-c",
                      "full_page_writes=off",
                      "-c",
                      "max_connections=300",
                      "-c",
                      "min_wal_size=2MB",
                      "-c",
                      "max_wal_size=16MB"},
                     user, dir, dir / "server.log", true);
        // Up to 2400 waits of 25 ms make the 60 s. A server that exits early is noticed by
        // waitpid, without waiting for the limit.
        for (int tries = 0;; ++tries) {
            if (PQping(Admin().c_str()) == PQPING_OK) break;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // Already reaped, so Stop() must not signal this number, which the system may give
                // to another process.
                pid_ = 0;
                throw std::runtime_error("the test PostgreSQL server stopped at start:\n" +
                                         Tail(dir / "server.log"));
            }
            if (tries == 2400)
                throw std::runtime_error("the test PostgreSQL server did not start in 60 s:\n" +
                                         Tail(dir / "server.log"));
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the cleanup is
        // called here.
        Stop();
        throw;
    }
}

PgCluster::~PgCluster() {
    Stop();
}

void PgCluster::Stop() {
    if (pid_ > 0) {
        // Fast shutdown; then immediate; then no more asking.
        ::kill(pid_, SIGINT);
        int status = 0;
        bool gone = false;
        // 400 rounds of 25 ms give about 10 s, with SIGQUIT sent about half way.
        for (int i = 0; i < 400 && !gone; ++i) {
            gone = ::waitpid(pid_, &status, WNOHANG) == pid_;
            if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(25));
            if (i == 200) ::kill(pid_, SIGQUIT);
        }
        if (!gone) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
        }
        pid_ = 0;
    }
    // Comes after the server has ended, as it still writes here while shutting down. Clearing the
    // name makes a second Stop() do nothing.
    if (!folder_.empty()) {
        // Stop() runs in the destructor, where an exception would end the process, and in the
        // constructor's catch, where it would replace the real error.
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
        folder_.clear();
    }
}

std::string PgCluster::Admin() const {
    return "host=" + Quote(folder_) + " port=" + std::to_string(port_) +
           " user=postgres dbname=postgres";
}

std::string PgCluster::NewDatabase() {
    // Gives t1, t2 and so on; a failed CREATE DATABASE still uses up its number.
    const std::string name = "t" + std::to_string(++databases_);
    auto c = Connect(Admin());
    // The name is this class's own counter; nothing from outside.
    const std::string sql = "CREATE DATABASE " + name;
    std::unique_ptr<PGresult, ResultFree> r(PQexec(c.get(), sql.c_str()));
    // PQresultStatus reports a null result as a fatal error, so no separate check is needed.
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error(std::string("CREATE DATABASE: ") + PQerrorMessage(c.get()));
    return "host=" + Quote(folder_) + " port=" + std::to_string(port_) +
           " user=postgres dbname=" + name;
}

int PgCluster::EndSessions(const std::string& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (error) PQfreemem(error);
    std::string dbname;
    // The array ends with a null keyword. Text that does not parse gives null options, and the
    // loop is passed over.
    for (PQconninfoOption* o = options; o && o->keyword; ++o)
        if (std::string(o->keyword) == "dbname" && o->val) dbname = o->val;
    PQconninfoFree(options);
    auto c = Connect(Admin());
    const char* values[] = {dbname.c_str()};
    // The terminate call only sends a signal, so a counted session may still be closing on return.
    // Leaving out the own pid matters when `conninfo` names the "postgres" database that Admin()
    // connects to.
    std::unique_ptr<PGresult, ResultFree> r(
        PQexecParams(c.get(),
                     "SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                     "WHERE datname = $1 AND pid <> pg_backend_pid()",
                     1, nullptr, values, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("ending sessions: ") + PQerrorMessage(c.get()));
    return std::atoi(PQgetvalue(r.get(), 0, 0));
}

void PgCluster::Execute(const std::string& conninfo, const char* sql) {
    auto c = Connect(conninfo);
    std::unique_ptr<PGresult, ResultFree> r(PQexec(c.get(), sql));
    const ExecStatusType status = PQresultStatus(r.get());
    // Statements without rows, such as UPDATE, end in the first status and a SELECT in the second;
    // rows are dropped.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error(std::string("test SQL: ") + PQerrorMessage(c.get()));
}

}  // namespace ph::server::test
