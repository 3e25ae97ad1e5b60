// The counter itself: it must see every kind of heap call the audio thread
// could make, from the test's own code, the framework and the plug-in core,
// and only on the thread that armed it. Without this, "no call counted" would
// prove nothing.
#include "HeapCounter.h"

#include "ParameterManager.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace
{
    template <typename Fn>
    int64_t countWhileArmed (Fn&& fn)
    {
        const auto before = HeapCounter::calls();
        {
            const HeapCounter::Armed armed;
            fn();
        }
        return HeapCounter::calls() - before;
    }

    // Keeps the optimiser from dropping an allocation whose result is unused.
    void keep (void* p)
    {
        asm volatile ("" : : "g" (p) : "memory");
    }
}

TEST (HeapCounter, SeesEveryKindOfHeapCall)
{
    // new and delete: two calls each time.
    EXPECT_EQ (countWhileArmed ([] { auto* p = new int (1); keep (p); delete p; }), 2);
    EXPECT_EQ (countWhileArmed ([] { auto* p = new double[64]; keep (p); delete[] p; }), 2);
    EXPECT_EQ (countWhileArmed ([] { auto p = std::make_unique<std::max_align_t>(); keep (p.get()); }), 2);

    // The C allocator: malloc, realloc (one call however it moves), free.
    EXPECT_EQ (countWhileArmed ([]
    {
        auto* p = std::malloc (16);
        keep (p);
        p = std::realloc (p, 4096);
        keep (p);
        std::free (p);
    }), 3);

    // A container growing.
    EXPECT_EQ (countWhileArmed ([] { std::vector<int> v; v.push_back (1); keep (v.data()); }), 2);

    // The framework's own compiled code (its memory block allocates with the
    // C allocator; a string made from text with new[]).
    EXPECT_GE (countWhileArmed ([] { juce::MemoryBlock block (1000); keep (block.getData()); }), 2);
    EXPECT_GE (countWhileArmed ([] { const juce::String s ("host_bypass"); keep ((void*) s.toRawUTF8()); }), 2);

    // The plug-in core: a value set by its id, which becomes a string on the way.
    ParameterManager manager;
    EXPECT_GE (countWhileArmed ([&] { manager.setParameterValue ("host_bypass", 1.0f); }), 2);

    // Releasing nothing is no heap call.
    EXPECT_EQ (countWhileArmed ([] { std::free (nullptr); int* p = nullptr; delete p; }), 0);
}

TEST (HeapCounter, CountsOnlyOnTheArmedThread)
{
    const auto before = HeapCounter::calls();

    // Unarmed: this thread and another one allocate freely.
    std::vector<int> here (1000);
    std::thread other ([] { std::vector<int> there (1000); keep (there.data()); });
    other.join();
    keep (here.data());

    EXPECT_EQ (HeapCounter::calls() - before, 0);

    // Armed elsewhere: only that thread's calls count.
    std::thread armed ([]
    {
        int* p = nullptr;

        {
            const HeapCounter::Armed a;
            p = new int (2);
        }

        keep (p);
        delete p;
    });
    armed.join();

    EXPECT_EQ (HeapCounter::calls() - before, 1);
}
