// SPDX-License-Identifier: GPL-3.0-or-later
// Our file beside the lock: what it reads and what it refuses.

#include <gtest/gtest.h>

#include "results/results_ledger.h"

namespace vinkora::testing {
namespace {

const std::string kTwoWaiting = "vinkora results 1\nnext 4\ndat 3830203130300d0a\nwaiting 1 50 100\nwaiting 3 80 100\n";

TEST(ResultsLedger, ReadsBackToItsOwnBytes)
{
    const std::optional<ResultsLedger> ledger = ParseLedger(kTwoWaiting);
    ASSERT_TRUE(ledger);
    EXPECT_EQ(ledger->nextId, 4u);
    EXPECT_EQ(ledger->waiting, (std::vector<WonResult>{{1, 50, 100}, {3, 80, 100}}));
    EXPECT_EQ(ledger->lastResult, "80 100\r\n");
    EXPECT_FALSE(ledger->change);

    ResultsLedger changing = *ledger;
    changing.change = ResultsLedger::Change{"", std::nullopt, "Ona\r\n50\r\n100\r\n"};
    EXPECT_EQ(ParseLedger(LedgerBytes(changing)), changing);
    changing.change = ResultsLedger::Change{"1 2\r\n", "", std::nullopt};
    EXPECT_EQ(ParseLedger(LedgerBytes(changing)), changing);
}

// Anything else is not ours: vinkora.dat alone is then the truth.
TEST(ResultsLedger, RefusesWhatItDidNotWrite)
{
    const char* const refused[] = {
        "",
        "vinkora results 1\nnext 4\ndat -",                   // no final line end
        "vinkora results 2\nnext 4\ndat -\n",                 // another version
        "vinkora results 1\ndat -\nnext 4\n",                 // out of order
        "vinkora results 1\nnext 4\n",                        // no vinkora.dat
        "vinkora results 1\nnext 4\ndat -\nwaiting 4 1 1\n",  // an identity not yet given
        "vinkora results 1\nnext 4\ndat -\nwaiting 0 1 1\n",
        "vinkora results 1\nnext 4\ndat -\nwaiting 2 1 1\nwaiting 2 3 3\n",
        "vinkora results 1\nnext 4\ndat -\nwaiting 2 +1 1\n",
        "vinkora results 1\nnext 4\ndat -\nwaiting 2 01 1\n",
        "vinkora results 1\nnext 4\ndat -\nwaiting 2 -0 1\n",
        "vinkora results 1\nnext 4\ndat -\nwaiting 2 2147483648 1\n",
        "vinkora results 1\nnext 4\ndat 3\n",  // half a byte
        "vinkora results 1\nnext 4\ndat zz\n",
        "vinkora results 1\nnext 4\ndat -\nchange - none\n",
        "vinkora results 1\nnext 4\ndat -\nchange - none none\nwaiting 2 1 1\n",  // results after the change
        "vinkora results 1\nnext 4\ndat -\nsomething else\n",
        "vinkora results 1\r\nnext 4\r\ndat -\r\n",
    };
    for (const char* bytes : refused)
        EXPECT_FALSE(ParseLedger(bytes)) << bytes;
}

}  // namespace
}  // namespace vinkora::testing
