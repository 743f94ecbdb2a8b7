// Test runner: refuses to run unless HOME is a fresh temporary folder, so no
// test can read or write the real user's presets or MIDI map.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
bool isListingOnly (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

bool homeIsTemporary()
{
    const char* home = std::getenv ("HOME");
    if (home == nullptr || *home == 0)
        return false;

    std::string tmp = "/tmp";
    if (const char* tmpdir = std::getenv ("TMPDIR"); tmpdir != nullptr && *tmpdir != 0)
        tmp = tmpdir;

    const std::string h (home);
    const bool underTmp = h.rfind (tmp + "/", 0) == 0 || h.rfind ("/tmp/", 0) == 0;
    if (! underTmp)
        return false;

    if (const passwd* pw = getpwuid (getuid()); pw != nullptr && pw->pw_dir != nullptr)
        if (h == pw->pw_dir)
            return false;
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);

    if (! isListingOnly (argc, argv) && ! homeIsTemporary())
    {
        std::fprintf (stderr, "Refusing to run: HOME must point at a temporary folder (run through scripts/test.sh, "
                              "or set HOME=$(mktemp -d)).\n");
        return 2;
    }

    // CTest runs test cases as parallel processes: each gets a home of its own
    // inside the temporary one, so no two share a preset folder or MIDI map.
    if (! isListingOnly (argc, argv))
    {
        const std::string ownHome = std::string (std::getenv ("HOME")) + "/run-" + std::to_string (getpid());
        if (mkdir (ownHome.c_str(), 0700) != 0 || setenv ("HOME", ownHome.c_str(), 1) != 0)
        {
            std::fprintf (stderr, "Could not make the test home %s\n", ownHome.c_str());
            return 2;
        }
    }

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
