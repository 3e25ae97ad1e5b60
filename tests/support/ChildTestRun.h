#pragma once

// One test of this runner, run again in a child process: for tests that need
// a second process at the same time (two savers of one file) or another user
// (permissions do not apply to the superuser). The child is a fresh start of
// the runner, never a fork alone (the framework has threads by then). It runs
// only the named test, which is disabled so that it never runs on its own,
// and takes its orders from environment variables.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>
#include <vector>

extern char** environ;

namespace ChildTestRun
{
    /** The user an unprivileged child runs as when the tests run as the superuser. */
    inline const passwd* unprivilegedUser()
    {
        return getpwnam ("nobody");
    }

    /** True when a child can run without the superuser's rights: the tests
        do not run as the superuser, or the unprivileged user exists. */
    inline bool canRunUnprivileged()
    {
        return geteuid() != 0 || unprivilegedUser() != nullptr;
    }

    inline const char* const cannotRunUnprivileged = "running as the superuser, with no unprivileged user to check permissions as";

    /** Child side: a variable the parent passed (empty when there is none). */
    inline juce::String variable (const char* name)
    {
        const char* value = std::getenv (name);
        return value != nullptr ? juce::String::fromUTF8 (value) : juce::String();
    }

    /** Child side: gives up the superuser's rights, if it has them, for good. */
    inline bool becomeUnprivileged()
    {
        if (geteuid() != 0)
            return true;

        const auto* user = unprivilegedUser();

        if (user == nullptr || setgroups (0, nullptr) != 0 || setgid (user->pw_gid) != 0 || setuid (user->pw_uid) != 0)
            return false;

        // Changing user makes the process undumpable, which the leak
        // checker of the sanitizer build needs it to be.
        prctl (PR_SET_DUMPABLE, 1);
        return true;
    }

    /** Lets every user into the folder and the folders below it (read and
        enter, not write), whatever the file-creation mask was. */
    inline void openToEveryone (const juce::File& folder)
    {
        chmod (folder.getFullPathName().toRawUTF8(), 0755);

        for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findDirectories))
            chmod (entry.getFile().getFullPathName().toRawUTF8(), 0755);
    }

    /** A running child: this runner, running the one test given (its full
        name, "Suite.DISABLED_Name"), with the extra environment variables. */
    class Child
    {
    public:
        using Variables = std::vector<std::pair<juce::String, juce::String>>;

        Child (const juce::String& testName, const Variables& variables, const juce::File& reportFolder)
            : report (reportFolder.getNonexistentChildFile ("child report", ".xml"))
        {
            // Made here, writable by all, so that an unprivileged child can fill it.
            report.create();
            chmod (report.getFullPathName().toRawUTF8(), 0666);

            juce::StringArray arguments { "/proc/self/exe",
                                          "--gtest_filter=" + testName,
                                          "--gtest_also_run_disabled_tests",
                                          "--gtest_output=xml:" + report.getFullPathName() };

            juce::StringArray environment, names;

            for (const auto& [name, value] : variables)
            {
                environment.add (name + "=" + value);
                names.add (name);
            }

            for (char** v = environ; *v != nullptr; ++v)
                if (! names.contains (juce::String::fromUTF8 (*v).upToFirstOccurrenceOf ("=", false, false)))
                    environment.add (juce::String::fromUTF8 (*v));

            auto argv = pointersTo (arguments);
            auto envp = pointersTo (environment);

            if (posix_spawn (&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
                pid = -1;
        }

        ~Child()
        {
            if (pid > 0)
                waitpid (pid, nullptr, 0);

            report.deleteFile();
        }

        /** Waits for the child: success when it exited with status 0 and its
            report shows that exactly one test ran to completion and passed. */
        ::testing::AssertionResult finish()
        {
            if (pid <= 0)
                return ::testing::AssertionFailure() << "the child did not start";

            int status = 0;
            const auto waited = waitpid (pid, &status, 0);
            pid = -1;

            if (waited < 0 || ! WIFEXITED (status) || WEXITSTATUS (status) != 0)
                return ::testing::AssertionFailure() << "the child ended with status " << status;

            const auto xml = juce::XmlDocument::parse (report);
            const auto* suite = xml != nullptr ? xml->getChildByName ("testsuite") : nullptr;
            const auto* test = suite != nullptr ? suite->getChildByName ("testcase") : nullptr;

            if (test == nullptr || xml->getIntAttribute ("tests") != 1 || xml->getIntAttribute ("failures") != 0
                 || xml->getIntAttribute ("errors") != 0 || test->getStringAttribute ("result") != "completed")
                return ::testing::AssertionFailure() << "the child's report does not show one passed test:\n"
                                                     << report.loadFileAsString();

            return ::testing::AssertionSuccess();
        }

    private:
        static std::vector<char*> pointersTo (const juce::StringArray& strings)
        {
            std::vector<char*> pointers;

            for (const auto& s : strings)
                pointers.push_back (const_cast<char*> (s.toRawUTF8()));

            pointers.push_back (nullptr);
            return pointers;
        }

        juce::File report;
        pid_t pid = -1;
    };

    /** Runs the test in two children at the same time, with the variables
        and LUMENFALL_WRITER set to "a" in one and to "b" in the other.
        Success when both pass. */
    inline ::testing::AssertionResult runTwoWritersAtOnce (const juce::String& testName, const Child::Variables& variables,
                                                           const juce::File& reportFolder)
    {
        const auto withWriter = [&variables] (const char* writer)
        {
            auto all = variables;
            all.emplace_back ("LUMENFALL_WRITER", writer);
            return all;
        };

        Child a (testName, withWriter ("a"), reportFolder);
        Child b (testName, withWriter ("b"), reportFolder);
        const auto first = a.finish();
        const auto second = b.finish();
        return first ? second : first;
    }
}
