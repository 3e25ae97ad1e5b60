// The VST3 module's dynamic symbol table holds exactly the entry points a
// Linux host looks up. Hosts load every plug-in into one process, so any other
// name there could be bound by the dynamic linker to another plug-in's code of
// the same name (many are built on the same framework); a GNU-unique symbol
// would also keep the module mapped after dlclose. A new export has to be
// added to the table below on purpose.
//
// The table is read with the binutils `nm` the build found, exactly as one
// would by hand: nm -D --defined-only <module>.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <sstream>
#include <string>

namespace
{
    /** The module's defined dynamic symbols, name -> nm's type letter
        ('T' a function, 'u' a GNU-unique object, 'W'/'V' weak ...). */
    std::map<std::string, char> definedDynamicSymbols (const std::string& module)
    {
        // Quoted for the shell: the build folder may hold spaces.
        std::string quoted = "'";

        for (const auto c : module)
            quoted += (c == '\'') ? std::string ("'\\''") : std::string (1, c);

        quoted += "'";

        const auto command = std::string (LUMENFALL_NM) + " -D --defined-only " + quoted;
        std::map<std::string, char> symbols;

        auto* pipe = ::popen (command.c_str(), "r");

        if (pipe == nullptr)
        {
            ADD_FAILURE() << "cannot run " << command;
            return symbols;
        }

        std::string output;
        char chunk[4096];

        for (size_t n; (n = std::fread (chunk, 1, sizeof (chunk), pipe)) > 0;)
            output.append (chunk, n);

        EXPECT_EQ (::pclose (pipe), 0) << command;

        std::istringstream lines (output);

        for (std::string line; std::getline (lines, line);)
        {
            std::istringstream fields (line);
            std::string address, type, name;

            if (fields >> address >> type >> name)
                symbols[name] = type[0];
            else
                ADD_FAILURE() << "unexpected nm line: " << line;
        }

        return symbols;
    }
}

TEST (Vst3Exports, TheModuleExportsOnlyTheEntryPointsAHostLooksUp)
{
    // What a VST3 host on Linux resolves with dlsym, each a function.
    const std::map<std::string, char> allowed {
        { "GetPluginFactory", 'T' },
        { "ModuleEntry",      'T' },
        { "ModuleExit",       'T' },
    };

    const auto exported = definedDynamicSymbols (LUMENFALL_VST3_MODULE);

    std::string unexpected;
    int numUnexpected = 0;

    for (const auto& [name, type] : exported)
    {
        if (allowed.count (name) == 0 && ++numUnexpected <= 20)
            unexpected += std::string ("\n  ") + type + " " + name;
    }

    EXPECT_EQ (numUnexpected, 0) << "exports beyond the entry points (first 20):" << unexpected;

    for (const auto& [name, type] : allowed)
    {
        const auto found = exported.find (name);

        if (found == exported.end())
            ADD_FAILURE() << "missing export: " << name;
        else
            EXPECT_EQ (found->second, type) << name;
    }
}
