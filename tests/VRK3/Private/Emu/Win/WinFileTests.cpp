// The Windows file calls, the directory search and the code-page calls.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "VRK3/Private/Emu/Win/VRK.WinFile.h"
#include "VRK3/Private/VRK.App.h"
#include "VRK3/Public/Emu/Win/windows.h"
#include "tests/Support/TestSupport.h"

namespace {

// Preloaded with SetLastError before a call, so a later check can tell a call that resets the last
// error to 0 from one that leaves it alone. The seek table expects 0 after a success, while the
// strict code-page conversions expect this value to survive.
const DWORD kUntouched = 0xC0FFEE;

// Reads from the start of the file and leaves the position after the bytes read, so callers can't
// rely on their old position. It returns at most 64 bytes, and the handle needs read access.
std::string Content(HANDLE file)
{
    std::string text(64, '\0');
    DWORD read = 0;
    SetFilePointer(file, 0, nullptr, FILE_BEGIN);
    EXPECT_TRUE(ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr));
    text.resize(read);
    return text;
}

// Crosses each state of the path with each of the five dispositions, giving 4 x 5 = 20 rows. A
// folder in the way gives ERROR_ACCESS_DENIED where the disposition could create a file, and
// ERROR_FILE_NOT_FOUND where it needs an existing one.
TEST(CreateFile, DispositionByExistenceMatrix)
{
    // Missing means that only the last part of the path is absent; NoParent means that its folder
    // is absent too, which changes the expected error from file-not-found to path-not-found.
    enum Existing { Missing, File, Folder, NoParent };
    // Success requires a last error of exactly 0. That includes CREATE_ALWAYS and OPEN_ALWAYS on
    // an existing file, so these rows don't accept ERROR_ALREADY_EXISTS there.
    const DWORD ok = 0;
    const struct {
        Existing existing;
        DWORD disposition;
        DWORD error;            // ok, or the last error of a failure
        const char* content;    // content after opening (null: not checked)
    } cases[] = {
        {Missing, CREATE_NEW, ok, ""},
        {Missing, CREATE_ALWAYS, ok, ""},
        {Missing, OPEN_EXISTING, ERROR_FILE_NOT_FOUND, nullptr},
        {Missing, OPEN_ALWAYS, ok, ""},
        {Missing, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND, nullptr},
        {File, CREATE_NEW, ERROR_FILE_EXISTS, nullptr},
        {File, CREATE_ALWAYS, ok, ""},
        {File, OPEN_EXISTING, ok, "hello"},
        {File, OPEN_ALWAYS, ok, "hello"},
        {File, TRUNCATE_EXISTING, ok, ""},
        {Folder, CREATE_NEW, ERROR_ACCESS_DENIED, nullptr},
        {Folder, CREATE_ALWAYS, ERROR_ACCESS_DENIED, nullptr},
        {Folder, OPEN_EXISTING, ERROR_FILE_NOT_FOUND, nullptr},
        {Folder, OPEN_ALWAYS, ERROR_ACCESS_DENIED, nullptr},
        {Folder, TRUNCATE_EXISTING, ERROR_FILE_NOT_FOUND, nullptr},
        {NoParent, CREATE_NEW, ERROR_PATH_NOT_FOUND, nullptr},
        {NoParent, CREATE_ALWAYS, ERROR_PATH_NOT_FOUND, nullptr},
        {NoParent, OPEN_EXISTING, ERROR_PATH_NOT_FOUND, nullptr},
        {NoParent, OPEN_ALWAYS, ERROR_PATH_NOT_FOUND, nullptr},
        {NoParent, TRUNCATE_EXISTING, ERROR_PATH_NOT_FOUND, nullptr},
    };
    for (const auto& c : cases) {
        // Each case gets its own folder, because a successful open may create or empty the file
        // and would change the starting state of the next row.
        QvTest::TempDir temp;
        std::string path = temp / "Item.dat";
        if (c.existing == File)
            QvTest::WriteFile(path, "hello");
        if (c.existing == Folder)
            QvTest::MakeFolders(path);
        if (c.existing == NoParent)
            path = temp / "none/Item.dat";
        // The state is printed as its enum number: "case 1 disposition 3" is File with
        // OPEN_EXISTING.
        const std::string label = "case " + std::to_string(c.existing) + " disposition " + std::to_string(c.disposition);
        SetLastError(kUntouched);
        // The Windows form, in another letter case.
        std::string windows = path;
        // Turns every separator round, including those of the temporary folder, so the call has to
        // translate the whole path and not just its last part.
        for (char& ch : windows)
            ch = ch == '/' ? '\\' : ch;
        // Both forms of the path end in the 8 characters "Item.dat", so this swaps the last name
        // only and leaves the folders in their own letter case.
        windows.replace(windows.size() - 8, 8, "ITEM.dat");
        HANDLE file = CreateFileA(windows.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, c.disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_EQ(GetLastError(), c.error) << label;
        if (c.error != ok) {
            EXPECT_EQ(file, INVALID_HANDLE_VALUE) << label;
            // A refused open must not have emptied the file first. In this table that concerns
            // CREATE_NEW on an existing file.
            if (c.existing == File) {
                EXPECT_EQ(QvTest::ReadFile(path), "hello") << label;
            }
            continue;
        }
        // Stops the whole test rather than this case, as the reads and the close below need a real
        // handle.
        ASSERT_NE(file, INVALID_HANDLE_VALUE) << label;
        EXPECT_EQ(Content(file), c.content) << label;
        EXPECT_TRUE(CloseHandle(file));
        // A new file takes the name as written; an existing one keeps its own (no second file).
        EXPECT_TRUE(QvTest::Exists(c.existing == Missing ? temp / "ITEM.dat" : path)) << label;
    }
}

TEST(CreateFile, BadArguments)
{
    QvTest::TempDir temp;
    QvTest::WriteFile(temp / "f", "x");
    // The file "f" exists, so the failures of the last two rows come from the access bits and not
    // from the path. The third row mixes a generic right with a specific one.
    const struct {
        const char* path;
        DWORD access;
        DWORD error;
    } cases[] = {
        {nullptr, GENERIC_READ, ERROR_INVALID_PARAMETER},
        {"f", 0, ERROR_INVALID_PARAMETER},                       // query-only access is not offered
        {"f", GENERIC_READ | FILE_WRITE_DATA, ERROR_INVALID_PARAMETER},
    };
    for (const auto& c : cases) {
        // A std::string can't hold a null pointer, so the null row is told apart again at the call
        // through c.path.
        const std::string path = c.path != nullptr ? temp / c.path : std::string();
        SetLastError(kUntouched);
        EXPECT_EQ(CreateFileA(c.path != nullptr ? path.c_str() : nullptr, c.access, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr),
                  INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), c.error);
    }
    // Here the path as a whole is too long, which has an error of its own. The next case has a
    // single name of 300 characters, beyond the usual 255-byte limit of a Linux file name, and
    // only requires that some error is set.
    const std::string longPath = temp.Path() + "\\" + std::string(1100, 'n');
    EXPECT_EQ(CreateFileA(longPath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILENAME_EXCED_RANGE);
    const std::string longName = temp / std::string(300, 'n');
    EXPECT_EQ(CreateFileA(longName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_NE(GetLastError(), 0u);

    // A FIFO is no file: refused at once instead of waiting for a writer.
    ASSERT_EQ(mkfifo((temp / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(CreateFileA((temp / "pipe").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);

    // A handle of another kind, or a made-up one, is refused without being touched.
    DWORD read = 0;
    char byte;
    HANDLE bogus = reinterpret_cast<HANDLE>(static_cast<intptr_t>(0x1234560));
    EXPECT_FALSE(ReadFile(bogus, &byte, 1, &read, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // This handle is valid but belongs to an event, so the file call has to check the kind of the
    // handle and not just whether it exists.
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(GetFileSize(event, nullptr), INVALID_FILE_SIZE);
    CloseHandle(event);
}

// Opens a file its user may not read; as root, in a child that has become an ordinary user.
void OpenUnreadable(const std::string& path)
{
    // Root ignores permission bits, so the open would succeed without this step. The group has to
    // go first: once the user is changed, the process no longer has the right to change its group.
    // Exit code 90 keeps a failed switch apart from a failed check.
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
        std::_Exit(90);
    SetLastError(kUntouched);
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    const DWORD error = GetLastError();
    // The parent sees only the exit code: 1 means that the file opened, 2 that the error was
    // wrong, 3 that the search missed the file, and 0 that all held.
    if (file != INVALID_HANDLE_VALUE)
        std::_Exit(1);
    if (error != ERROR_ACCESS_DENIED)
        std::_Exit(2);
    // The folder still lists it.
    _finddata_t info;
    const std::string folder = path.substr(0, path.rfind('/'));
    std::_Exit(_findfirst((folder + "\\LOCKED.*").c_str(), &info) != -1 ? 0 : 3);
}

TEST(CreateFileDeathTest, UnreadableFileGivesAccessDenied)
{
    // This style starts the test program anew for the child instead of carrying on from a bare
    // fork, so the child can't inherit a lock held by another thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char folder[] = "/tmp/qv_unreadable_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    // mkdtemp makes a folder that only its owner may enter. The child may run as another user and
    // must reach and list the folder, so that the refusal comes from the file alone.
    chmod(folder, 0755);
    const std::string path = std::string(folder) + "/locked.txt";
    QvTest::WriteFile(path, "secret");
    // Comes after the write, since an ordinary user couldn't open the file for writing once its
    // permissions are gone.
    chmod(path.c_str(), 0);
    EXPECT_EXIT(OpenUnreadable(path), testing::ExitedWithCode(0), "");
    unlink(path.c_str());
    rmdir(folder);
}

// One handle runs through most of this test and its position carries over from step to step, so
// moving or adding a read, write or seek changes what the later lines expect.
TEST(FileIO, ReadWriteSeekSize)
{
    QvTest::TempDir temp;
    HANDLE file = CreateFileA((temp / "io.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    EXPECT_TRUE(WriteFile(file, "0123456789", 10, &done, nullptr));
    EXPECT_EQ(done, 10u);
    EXPECT_EQ(GetFileSize(file, nullptr), 10u);

    // Reading at the end: TRUE with 0 bytes.
    char buffer[16] = {};
    EXPECT_TRUE(ReadFile(file, buffer, 4, &done, nullptr));
    EXPECT_EQ(done, 0u);

    // The rows build on each other: 3 from the start, 3 + 2 = 5, the end at 10, 10 - 4 = 6, then a
    // refused seek. The row after it moves by 0 and still finds 6.
    const struct {
        LONG distance;
        DWORD method;
        DWORD result;
        DWORD error;
    } seeks[] = {
        {3, FILE_BEGIN, 3, 0},
        {2, FILE_CURRENT, 5, 0},
        {0, FILE_END, 10, 0},
        {-4, FILE_END, 6, 0},
        {-1, FILE_BEGIN, INVALID_SET_FILE_POINTER, ERROR_NEGATIVE_SEEK},  // position unchanged
        {0, FILE_CURRENT, 6, 0},
        {20, FILE_BEGIN, 20, 0},  // past the end is allowed
    };
    for (const auto& s : seeks) {
        // The last error has to be cleared on success, because INVALID_SET_FILE_POINTER may also
        // be the low half of a real position; only the error tells the two apart.
        SetLastError(kUntouched);
        EXPECT_EQ(SetFilePointer(file, s.distance, nullptr, s.method), s.result) << s.distance << "/" << s.method;
        EXPECT_EQ(GetLastError(), s.error);
    }
    // The two halves form one 64-bit distance: high 1 and low 0 make 4294967296. The call returns
    // the low half, 0, and writes the high half back. Without the pointer, the next query shows
    // just the 0.
    LONG high = 1;
    EXPECT_EQ(SetFilePointer(file, 0, &high, FILE_BEGIN), 0u);  // 2^32
    EXPECT_EQ(high, 1);
    EXPECT_EQ(SetFilePointer(file, 0, nullptr, FILE_CURRENT), 0u);
    // Starts at 7 to prove that the call writes the high half. The size is still 10, so seeking
    // far past the end didn't grow the file.
    DWORD sizeHigh = 7;
    EXPECT_EQ(GetFileSize(file, &sizeHigh), 10u);
    EXPECT_EQ(sizeHigh, 0u);

    // Reading 3 bytes from position 2 gives "234" and leaves the position at 5, so the next read
    // gets the remaining five bytes.
    SetFilePointer(file, 2, nullptr, FILE_BEGIN);
    EXPECT_TRUE(ReadFile(file, buffer, 3, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "234");
    EXPECT_TRUE(ReadFile(file, buffer, 100, &done, nullptr));  // stops at the end, still TRUE
    EXPECT_EQ(std::string(buffer, done), "56789");

    // An OVERLAPPED sets the position; all-ones offsets append.
    OVERLAPPED at{};
    // The read starts at 1 whatever the handle's position is, and the offset then moves on by the
    // bytes read: 1 + 2 = 3. A caller can thus pass the same structure again to go on reading.
    at.Offset = 1;
    EXPECT_TRUE(ReadFile(file, buffer, 2, &done, &at));
    EXPECT_EQ(std::string(buffer, done), "12");
    EXPECT_EQ(at.Offset, 3u);
    OVERLAPPED append{};
    append.Offset = 0xFFFFFFFFu;
    append.OffsetHigh = 0xFFFFFFFFu;
    EXPECT_TRUE(WriteFile(file, "AB", 2, &done, &append));
    EXPECT_EQ(GetFileSize(file, nullptr), 12u);
    EXPECT_EQ(Content(file), "0123456789AB");
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_FALSE(ReadFile(file, buffer, 1, &done, nullptr));  // closed

    // A read-only handle cannot write.
    file = CreateFileA((temp / "io.bin").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    // The refusal must also set the byte count to 0; it still held a value from the calls before.
    EXPECT_FALSE(WriteFile(file, "x", 1, &done, nullptr));
    EXPECT_EQ(done, 0u);
    CloseHandle(file);
    EXPECT_EQ(QvTest::ReadFile(temp / "io.bin"), "0123456789AB");
}

TEST(FileCalls, AttributesDeleteMoveAndFolders)
{
    QvTest::TempDir temp;
    QvTest::WriteFile(temp / "Plain.txt", "p");
    QvTest::WriteFile(temp / ".hidden", "h");
    QvTest::WriteFile(temp / "ro.txt", "r");
    chmod((temp / "ro.txt").c_str(), 0444);
    QvTest::MakeFolders(temp / "Dir");
    // The attributes are compared for equality, so no further bits may be set. They come from the
    // name and the mode: a leading dot means hidden, and a file without write permission means
    // read-only. Two rows also use another letter case than the disk.
    const struct {
        std::string path;
        DWORD attributes;
    } cases[] = {
        {temp / "plain.TXT", FILE_ATTRIBUTE_NORMAL},
        {temp / "DIR", FILE_ATTRIBUTE_DIRECTORY},
        {temp / ".hidden", FILE_ATTRIBUTE_HIDDEN},
        {temp / "ro.txt", FILE_ATTRIBUTE_READONLY},
        {temp / "none", INVALID_FILE_ATTRIBUTES},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetFileAttributesA(c.path.c_str()), c.attributes) << c.path;
    // Relies on the missing path being the last row of the table, as the error belongs to the
    // latest failing call.
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    EXPECT_FALSE(CreateDirectoryA((temp / "dir").c_str(), nullptr));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    EXPECT_FALSE(CreateDirectoryA((temp / "Plain.txt").c_str(), nullptr));  // a file: no folder made
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Neither "new" nor "deeper" exists yet, so one call has to create the whole chain, below a
    // folder found under another letter case.
    EXPECT_TRUE(CreateDirectoryA((temp / "DIR\\new\\deeper").c_str(), nullptr));
    EXPECT_TRUE(QvTest::IsFolder(temp / "Dir/new/deeper"));
    EXPECT_FALSE(CreateDirectoryA(nullptr, nullptr));

    // An existing target is never replaced: "Plain.txt" has to survive for the moves below.
    EXPECT_FALSE(MoveFileA((temp / "Plain.txt").c_str(), (temp / "ro.txt").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    // Looked up without regard to case, the target name finds the source itself. That must not
    // count as an existing target, or a file's case could never be changed.
    EXPECT_TRUE(MoveFileA((temp / "plain.txt").c_str(), (temp / "PLAIN.txt").c_str()));  // case only
    EXPECT_TRUE(QvTest::Exists(temp / "PLAIN.txt"));
    EXPECT_FALSE(QvTest::Exists(temp / "Plain.txt"));
    EXPECT_TRUE(MoveFileA((temp / "plain.txt").c_str(), (temp / "dir\\Moved.txt").c_str()));
    EXPECT_EQ(QvTest::ReadFile(temp / "Dir/Moved.txt"), "p");
    EXPECT_FALSE(MoveFileA((temp / "none").c_str(), (temp / "x").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    // A folder is reported as a missing file here, and not as a denied access.
    EXPECT_FALSE(DeleteFileA((temp / "Dir").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(DeleteFileA((temp / "none").c_str()));
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_TRUE(DeleteFileA((temp / "DIR\\MOVED.TXT").c_str()));
    EXPECT_FALSE(QvTest::Exists(temp / "Dir/Moved.txt"));
}

// Carries the result of a completion routine to the test. Only the counter is atomic; the plain
// fields are written before it is raised, so whoever sees a count above 0 also sees them. The
// error starts at 99 so that a success has to overwrite it with 0.
struct Completion {
    std::atomic<int> calls{0};
    DWORD error = 99;
    DWORD bytes = 0;
    LPOVERLAPPED overlapped = nullptr;
};
// Shared because the routine receives no user pointer of its own. Nothing resets it, so the check
// for exactly one call counts from the start of the process.
Completion sCompletion;

void WINAPI OnComplete(DWORD error, DWORD bytes, LPOVERLAPPED overlapped)
{
    sCompletion.error = error;
    sCompletion.bytes = bytes;
    sCompletion.overlapped = overlapped;
    // Has to stay last: raising the counter is what publishes the three fields above.
    sCompletion.calls.fetch_add(1);
}

// Lives on the stack of the test, which waits for the thread before it reads the results. The
// buffer and the OVERLAPPED have to outlive the request, as both are used after ReadFileEx has
// returned.
struct OverlappedJob {
    std::string path;
    bool started = false;
    int sleeps = 0;
    char buffer[8] = {};
    OVERLAPPED overlapped{};
};

DWORD WINAPI ReadWithRoutine(LPVOID argument)
{
    auto* job = static_cast<OverlappedJob*>(argument);
    HANDLE file = CreateFileA(job->path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                              nullptr);
    // Four bytes from offset 2 of "abcdefgh" are "cdef", which the test checks.
    job->overlapped.Offset = 2;
    job->started = ReadFileEx(file, job->buffer, 4, &job->overlapped, OnComplete) != FALSE;
    CloseHandle(file);  // the request keeps the file open until it is done
    // The routine runs inside an alertable sleep of this thread, never elsewhere.
    while (sCompletion.calls.load() == 0 && job->sleeps < 500) {
        SleepEx(10, TRUE);
        ++job->sleeps;
    }
    return 0;
}

TEST(OverlappedIO, CompletionRoutineRunsOnTheStartingThread)
{
    QvTest::TempDir temp;
    QvTest::WriteFile(temp / "data.bin", "abcdefgh");
    VRK::VRK_AppBase::InternalInst();  // the emulated threads start with the application object
    OverlappedJob job;
    job.path = temp / "data.bin";
    HANDLE thread = CreateThread(nullptr, 0, ReadWithRoutine, &job, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_TRUE(job.started);
    // Stops here if the routine didn't run, since the fields below would only hold their starting
    // values.
    ASSERT_EQ(sCompletion.calls.load(), 1);
    EXPECT_EQ(sCompletion.error, 0u);
    EXPECT_EQ(sCompletion.bytes, 4u);
    EXPECT_EQ(sCompletion.overlapped, &job.overlapped);
    EXPECT_EQ(std::string(job.buffer, 4), "cdef");
    EXPECT_EQ(job.overlapped.Internal, 0u);
    // With a routine, the byte count goes to the routine and this field stays 0. In the event form
    // tested next, it holds the bytes transferred.
    EXPECT_EQ(job.overlapped.InternalHigh, 0u);
}

TEST(OverlappedIO, WithoutRoutineTheEventIsSet)
{
    QvTest::TempDir temp;
    QvTest::WriteFile(temp / "data.bin", "abcdefgh");
    HANDLE file = CreateFileA((temp / "data.bin").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_FLAG_OVERLAPPED, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char buffer[16] = {};
    OVERLAPPED overlapped{};
    overlapped.Offset = 6;
    // A manual-reset event that starts out set. Starting the request has to reset it, or the wait
    // below would return before the data is there.
    overlapped.hEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
    // Starts at 5 to show that a pending request sets the count to 0; the real count arrives in
    // the OVERLAPPED.
    DWORD done = 5;
    EXPECT_FALSE(ReadFile(file, buffer, 10, &done, &overlapped));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    EXPECT_EQ(done, 0u);
    ASSERT_EQ(WaitForSingleObject(overlapped.hEvent, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(overlapped.Internal, 0u);        // end of file after some bytes counts as success
    EXPECT_EQ(overlapped.InternalHigh, 2u);    // bytes transferred
    // Only 2 of the 10 bytes asked for lie between offset 6 and the end at 8. The buffer was
    // zeroed, which ends the string after them.
    EXPECT_EQ(std::string(buffer), "gh");

    OVERLAPPED write{};
    write.Offset = 8;
    // The event is still set from the finished read, so the write has to reset it as well. Offset
    // 8 is the end of the file, and the two bytes extend it to 10.
    write.hEvent = overlapped.hEvent;
    EXPECT_FALSE(WriteFile(file, "IJ", 2, &done, &write));
    EXPECT_EQ(GetLastError(), ERROR_IO_PENDING);
    ASSERT_EQ(WaitForSingleObject(write.hEvent, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(write.InternalHigh, 2u);
    CloseHandle(overlapped.hEvent);
    CloseHandle(file);
    EXPECT_EQ(QvTest::ReadFile(temp / "data.bin"), "abcdefghIJ");

    // A thread the porting layer did not start has no alertable sleep to run a routine in.
    file = CreateFileA((temp / "data.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_OVERLAPPED,
                       nullptr);
    OVERLAPPED foreign{};
    // The refused request must not call OnComplete later, as that would raise the count that the
    // test above checks. The join ends the thread before its captured variables are used again.
    std::thread([&] { EXPECT_FALSE(ReadFileEx(file, buffer, 1, &foreign, OnComplete)); }).join();
    EXPECT_FALSE(ReadFileEx(file, buffer, 1, nullptr, OnComplete));
    CloseHandle(file);
    // Without FILE_FLAG_OVERLAPPED there is no asynchronous path.
    file = CreateFileA((temp / "data.bin").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_FALSE(ReadFileEx(file, buffer, 1, &foreign, OnComplete));
    CloseHandle(file);
}

// Once the name is used up, a '?' matches whatever follows it: "ab" fits "ab?x" but not "abc".
// Within the name, '?' takes exactly one character, so "ab" fails against "?". "*.*" also takes
// names without a dot, '*' may stand for nothing, as in "fie" against "f*ie*", and letter case is
// ignored.
TEST(MatchName, Table)
{
    const struct {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"ab", "ab?x", true}, {"ab", "ab?", true},     {"ab", "ab*", true},   {"ab", "abc", false},
        {"abc", "a?c", true}, {"ABC", "a*", true},     {"x", "*.*", true},    {"a.b.c", "*.c", true},
        {"abc", "*b", false}, {"ab", "?", false},      {"", "*", true},       {"a", "", false},
        {"A.XYZ", "*.xyz", true}, {"a.xyz", "*.xyz", true}, {"file", "f*e", true}, {"fie", "f*ie*", true},
        {"ab", "a", false},   {"x.txt", "*.tx", false}, {"x", "**.*", true},  {"_Z", "_z", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchName(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

// Runs one search from start to close and returns the names in the order delivered. It also checks
// on the way that a finished search stays finished and can still be closed. Records are appended
// to the caller's vector, so a reused one has to be cleared first.
std::vector<std::string> Search(const std::string& spec, std::vector<_finddata_t>* records = nullptr)
{
    std::vector<std::string> names;
    _finddata_t info;
    const intptr_t handle = _findfirst(spec.c_str(), &info);
    // A failed start gives no handle, so there is nothing to close.
    if (handle == -1)
        return names;
    do {
        names.push_back(info.name);
        if (records != nullptr)
            records->push_back(info);
    } while (_findnext(handle, &info) == 0);
    EXPECT_EQ(GetLastError(), ERROR_NO_MORE_FILES);
    EXPECT_EQ(_findnext(handle, &info), -1);
    EXPECT_EQ(_findclose(handle), 0);
    return names;
}

TEST(DirectorySearch, SortedListingsAndWildcards)
{
    QvTest::TempDir temp;
    // Each file holds its own name as content, so its size is the length of the name: 5 for
    // "Alpha".
    for (const char* name : {"beta", "Alpha", "_under", "alpha2", "Zed", "zz", "c.xyz", "D.XYZ"})
        QvTest::WriteFile(temp / std::string("Dir/") + name, name);
    QvTest::MakeFolders(temp / "Dir/Sub");
    const std::string dir = temp.Path() + "\\DIR\\";
    using Names = std::vector<std::string>;
    // The order ignores case and puts "_under" after "zz". That fits a comparison in upper case,
    // where '_' (0x5F) follows 'Z' (0x5A); in lower case it would come before 'a'. The two dot
    // entries lead the list.
    EXPECT_EQ(Search(dir + "*"),
              (Names{".", "..", "Alpha", "alpha2", "beta", "c.xyz", "D.XYZ", "Sub", "Zed", "zz", "_under"}));
    EXPECT_EQ(Search(dir + "*.*"),
              (Names{"Alpha", "alpha2", "beta", "c.xyz", "D.XYZ", "Sub", "Zed", "zz", "_under"}));
    EXPECT_EQ(Search(dir + "*.XYZ"), (Names{"c.xyz", "D.XYZ"}));
    EXPECT_EQ(Search(dir + "ALPHA?"), (Names{"Alpha", "alpha2"}));  // '?' past the end of a name matches
    // The dot entries don't follow the plain matching rules: ".." is listed for a single '?',
    // although the pattern table has a two-letter name fail there, and "*.*" above leaves both
    // out.
    EXPECT_EQ(Search(dir + "?"), (Names{".", ".."}));
    EXPECT_EQ(Search(dir + "z*"), (Names{"Zed", "zz"}));
    EXPECT_EQ(Search(dir + "ZED"), (Names{"Zed"}));       // one item, under its name on disk
    EXPECT_EQ(Search(dir + "sub"), (Names{"Sub"}));       // also a folder

    std::vector<_finddata_t> records;
    Search(dir + "*", &records);
    ASSERT_GE(records.size(), 3u);
    EXPECT_EQ(records[0].attrib, 0x10u);
    EXPECT_EQ(records[0].size, 0u);
    // The dot entries carry a fixed time and size 0, not the values of the folder on disk.
    EXPECT_EQ(records[0].time_create, -2082844800);
    EXPECT_EQ(records[0].time_write, -2082844800);
    EXPECT_EQ(records[2].attrib, 0x20u);                  // Alpha: a plain file
    EXPECT_EQ(records[2].size, 5u);
    struct stat st;
    ASSERT_EQ(stat((temp / "Dir/Alpha").c_str(), &st), 0);
    EXPECT_EQ(records[2].time_write, static_cast<int32_t>(st.st_mtime));
    // The access time repeats the modification time and isn't read separately from the disk.
    EXPECT_EQ(records[2].time_access, records[2].time_write);
    records.clear();
    Search(dir + "Sub", &records);
    ASSERT_EQ(records.size(), 1u);
    // A real folder has 0x10 and 0x20 set together, unlike the dot entries with 0x10 alone.
    EXPECT_EQ(records[0].attrib, 0x30u);

    _finddata_t info;
    // A wildcard that matches nothing gives ERROR_NO_MORE_FILES, while a plain name that is absent
    // gives ERROR_FILE_NOT_FOUND. An absent folder gives ERROR_PATH_NOT_FOUND in both forms.
    const struct {
        std::string spec;
        DWORD error;
    } failures[] = {
        {dir, ERROR_INVALID_PARAMETER},                     // ends in a separator
        {dir + "*.none", ERROR_NO_MORE_FILES},              // nothing matches
        {temp.Path() + "\\none\\*", ERROR_PATH_NOT_FOUND},
        {temp.Path() + "\\none\\x", ERROR_PATH_NOT_FOUND},
        {dir + "missing", ERROR_FILE_NOT_FOUND},
        {dir + std::string(600, '?'), ERROR_INVALID_PARAMETER},
    };
    for (const auto& f : failures) {
        SetLastError(kUntouched);
        EXPECT_EQ(_findfirst(f.spec.c_str(), &info), -1) << f.spec;
        EXPECT_EQ(GetLastError(), f.error) << f.spec;
    }
    EXPECT_EQ(_findfirst((dir + "*").c_str(), nullptr), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(_findclose(-1), -1);
    EXPECT_EQ(_findclose(0), -1);
    EXPECT_EQ(_findnext(-1, &info), -1);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(_findnext(12345, &info), -1);  // never a search handle: refused, not followed
}

TEST(CodePageCalls, MultiByteToWideChar)
{
    // Four bytes but three characters, as é takes two bytes in UTF-8. A length of -1 also converts
    // and counts the terminator, giving 4; an explicit length of 4 gives 3.
    const char text[] = "a\xc3\xa9z";  // a é z
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0), 4);  // with the terminator
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 4, nullptr, 0), 3);
    wchar_t wide[8];
    // The filler shows which elements a call has written.
    std::wmemset(wide, L'Z', 8);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 4), 4);
    EXPECT_STREQ(wide, L"a\u00e9z");
    std::wmemset(wide, L'Z', 8);
    SetLastError(kUntouched);
    // A buffer that is too small is still filled as far as it goes: the three letters are there,
    // the fourth element keeps its 'Z', and the result is 0.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, wide, 3), 0);  // one short
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(std::wstring(wide, 4), std::wstring(L"a\u00e9zZ"));
    // The literal is split because a hex escape takes all hex digits that follow, and 'b' is one.
    const char bad[] = "a\xff" "b";
    // With the strict flag, a bad byte gives 0 but leaves the last error alone, so a caller can't
    // learn the reason from it. Without the flag the byte is dropped: 'a', 'b' and the terminator
    // make 3.
    SetLastError(kUntouched);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bad, -1, wide, 8), 0);
    EXPECT_EQ(GetLastError(), kUntouched);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, bad, -1, wide, 8), 3);
    EXPECT_STREQ(wide, L"ab");
    EXPECT_EQ(MultiByteToWideChar(1252, 0, "\x80", 1, wide, 8), 1);
    EXPECT_EQ(wide[0], L'\u20ac');
    // The wide character has 32 bits on this platform, so four UTF-8 bytes become one element and
    // not a surrogate pair.
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, "\xf0\x9f\x98\x80", 4, wide, 8), 1);
    EXPECT_EQ(wide[0], static_cast<wchar_t>(0x1F600));
    SetLastError(kUntouched);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, nullptr, 3, wide, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, 0, wide, 8), 0);
    EXPECT_EQ(MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(CodePageCalls, WideCharToMultiByte)
{
    char narrow[8];
    // Starts as TRUE so that the check below proves the call wrote FALSE.
    BOOL usedDefault = TRUE;
    // One byte for 'a', two for é and one for the terminator make 4, so the buffer of 3 further
    // down is one short.
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a\u00e9", -1, nullptr, 0, nullptr, nullptr), 4);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a\u00e9", -1, narrow, 4, nullptr, &usedDefault), 4);
    EXPECT_STREQ(narrow, "a\xc3\xa9");
    EXPECT_EQ(usedDefault, FALSE);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, L"a\u00e9", -1, narrow, 3, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), ERROR_INSUFFICIENT_BUFFER);
    EXPECT_EQ(WideCharToMultiByte(1252, 0, L"\u20ac", 1, narrow, 8, nullptr, nullptr), 1);
    EXPECT_EQ(narrow[0], '\x80');
    // Half of a surrogate pair is no character by itself. The strict flag refuses it, again
    // without setting an error; otherwise it is dropped, leaving 'a' and the terminator, 2 bytes.
    const wchar_t surrogate[] = {L'a', static_cast<wchar_t>(0xD800), 0};
    SetLastError(kUntouched);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, surrogate, -1, narrow, 8, nullptr, nullptr), 0);
    EXPECT_EQ(GetLastError(), kUntouched);
    EXPECT_EQ(WideCharToMultiByte(CP_UTF8, 0, surrogate, -1, narrow, 8, nullptr, nullptr), 2);
    EXPECT_STREQ(narrow, "a");
    EXPECT_EQ(GetACP(), 1252u);  // the English installation of these tests
}

}  // namespace
