// script_test.cpp -- the script library: what the writer writes the parser reads back as the
// same messages, and the forward reader hands out each batch at its presentation
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "kernel/kernel.h"
#include "script/script.h"

namespace {

struct Sent {
    int32_t batch;
    uint32_t number, wparam, lparam;
};

// Messages as a window delivers them, with the cases that let the writer leave things out:
// a move with unchanged buttons, a button at the pointer's position and at a new one, buttons
// that changed without a button message, key repeats, an empty batch in between.
const std::vector<Sent> walk = {
    {0, MSG_MOUSEMOVE, 0, pointer_lparam(10, 20)},
    {0, MSG_LBUTTONDOWN, BUTTON_LEFT, pointer_lparam(10, 20)},
    {1, MSG_MOUSEMOVE, BUTTON_LEFT, pointer_lparam(11, 21)},
    {1, MSG_LBUTTONUP, 0, pointer_lparam(30, 40)},
    {4, MSG_MOUSEMOVE, BUTTON_RIGHT, pointer_lparam(30, 40)},
    {4, MSG_RBUTTONUP, 0, pointer_lparam(30, 40)},
    {4, MSG_KEYDOWN, 0x31, 0},
    {5, MSG_KEYDOWN, 0x31, KEY_PREVIOUS_DOWN},
    {5, MSG_KEYUP, 0x31, KEY_PREVIOUS_DOWN | KEY_RELEASED},
};

std::string written(bool close_at_7) {
    ScriptWriter w;
    std::string text = script_notes_text("# test\n", 2, 1, "a b.gif");
    for (const Sent &m : walk)
        EXPECT_EQ(script_write_message(&w, m.batch, m.number, m.wparam, m.lparam, &text), 1);
    EXPECT_EQ(script_write_message(&w, 6, MSG_PAINT, 0, 0, &text), 0);
    if (close_at_7) script_write_close(&w, 7, &text);
    return text;
}

TEST(Script, WrittenMessagesParseBackTheSame) {
    std::istringstream in(written(true));
    std::vector<Posting> postings;
    std::string error;
    ScriptNotes notes;
    ASSERT_TRUE(parse_script(in, "test", &postings, &error, &notes)) << error;
    EXPECT_EQ(notes.zoom, 2);
    EXPECT_EQ(notes.row_order, 1);
    EXPECT_EQ(notes.picture, "a b.gif");
    ASSERT_EQ(postings.size(), walk.size() + 1);
    for (size_t i = 0; i < walk.size(); i++) {
        const Posting &p = postings[i];
        EXPECT_FALSE(p.close) << i;
        EXPECT_EQ(p.batch, walk[i].batch) << i;
        EXPECT_EQ(p.number, walk[i].number) << i;
        EXPECT_EQ(p.wparam, walk[i].wparam) << i;
        EXPECT_EQ(p.lparam, walk[i].lparam) << i;
    }
    EXPECT_TRUE(postings.back().close);
    EXPECT_EQ(postings.back().batch, 7);
}

// Asked for batches 0, 1, 3 (skipping 2), 4, 5, 9: each gets its own postings; what batch 2
// held is passed over; the end of the script closes the window in the last batch written.
TEST(Script, ReaderHandsOutOneBatchAtATime) {
    const std::string text = "move 1 1\nframe\nmove 2 2\nkey 65\nframe\nmove 3 3\nframe 2\n"
                             "move 4 4\nframe\nframe\n";
    std::istringstream in(text);
    ScriptReader r;
    script_reader_start(&r, in, "test", nullptr);
    const struct {
        int32_t k;
        std::vector<uint32_t> numbers; // 0 for the close
    } cases[] = {
        {0, {MSG_MOUSEMOVE}},
        {1, {MSG_MOUSEMOVE, MSG_KEYDOWN, MSG_KEYUP}},
        {3, {}},
        {4, {MSG_MOUSEMOVE}},
        {5, {}},
        {6, {0}},
        {9, {}},
    };
    for (const auto &c : cases) {
        std::vector<uint32_t> got;
        Posting p;
        std::string error;
        int n;
        while ((n = script_batch_next(&r, c.k, &p, &error)) == 1) {
            EXPECT_EQ(p.batch, c.k);
            got.push_back(p.close ? 0 : p.number);
        }
        EXPECT_EQ(n, 0) << error;
        EXPECT_EQ(got, c.numbers) << "batch " << c.k;
    }
}

TEST(Script, CheckReadsEveryLineAndNamesTheBadOne) {
    std::string error;
    std::istringstream good(written(false));
    EXPECT_TRUE(script_check(good, "good", nullptr, &error)) << error;
    std::istringstream bad("move 1 1\nframe\njump 3\n");
    EXPECT_FALSE(script_check(bad, "bad", nullptr, &error));
    EXPECT_EQ(error.rfind("bad:3: unknown command", 0), 0u) << error;
}

// The whole-script parser and the forward reader read the same script: a last line cut off
// without its newline ends both alike, and both take as many presentations as a stream may
// span (one of them dropping a line the other carried out once made the fuzz target trap).
TEST(Script, ParserAndReaderAgree) {
    const std::string cases[] = {
        std::string("# 0ev\nframe 999997\n\nframe 10"), // beyond a million, cut off
        "frame 999997\nframe 10\n",                     // beyond a million, whole
        "frame 2\nmove 1 1\nframe 3\nmo",               // a cut-off line that is no command
        "frame 1000000000\nframe 1000000000\nkey 65",
    };
    for (const std::string &text : cases) {
        SCOPED_TRACE(text);
        std::istringstream whole(text);
        std::vector<Posting> postings;
        std::string error;
        ASSERT_TRUE(parse_script(whole, "test", &postings, &error)) << error;
        ASSERT_TRUE(postings.back().close);
        std::istringstream stream(text);
        ScriptReader r;
        script_reader_start(&r, stream, "test", nullptr);
        std::vector<Posting> read;
        for (const Posting &expected : postings) {
            Posting p;
            ASSERT_EQ(script_batch_next(&r, expected.batch, &p, &error), 1) << error;
            read.push_back(p);
        }
        ASSERT_EQ(read.size(), postings.size());
        for (size_t i = 0; i < read.size(); i++) {
            EXPECT_EQ(read[i].batch, postings[i].batch) << i;
            EXPECT_EQ(read[i].close, postings[i].close) << i;
            EXPECT_EQ(read[i].number, postings[i].number) << i;
        }
    }
}

} // namespace
