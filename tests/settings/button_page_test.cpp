// The button page: how a "CALL" setting loads into the call kind's fields, which fields each
// kind shows, and the "CALL" that "&Ok" writes back.
#include "runtime/textmetrics.h"
#include "settings_fixture.h"

namespace vistip::settings::testing {
namespace {

// Fields of the button page.
constexpr int32_t kTooltip = 202, kExeRadio = 204, kMsgRadio = 205, kHlpRadio = 206;
constexpr int32_t kExe = 207, kMessage = 209, kThread = 211, kHelpFile = 213, kHelpTopic = 215;

// With no CALL row the page opens on the executable kind: the dialog's third entry holds that
// kind's name, and only the executable entry shows among the kind fields. The group box 203 and
// all three kind radios stay visible.
TEST_F(SettingsTest, AButtonWithoutCallOpensOnAnEmptyExecutable) {
  ASSERT_NE(Open("B", "BUTTON", {}), nullptr);
  EXPECT_EQ(dialog_->ENTRYFIELD[2], "EXE-Call an Executable");
  EXPECT_EQ(Shown(kTooltip), "Click here...");
  EXPECT_TRUE(Visible(kExe));
  EXPECT_EQ(Shown(kExe), "");
  // Every field from 208 to 215 is hidden on the executable kind. That range covers the message,
  // thread, help file and help topic entries and the fields between them.
  for (int32_t field = 208; field <= 215; ++field) EXPECT_FALSE(Visible(field)) << field;
  for (int32_t field : {203, kExeRadio, kMsgRadio, kHlpRadio}) EXPECT_TRUE(Visible(field));
  EXPECT_EQ(Shown(203), "Call Type");
  // Each kind keeps a row of its own: the executable entry, the message entry and the help topic
  // sit at different heights rather than sharing one.
  EXPECT_EQ(window_->GetPropInt(kExe, rt::kPropY), 19);
  EXPECT_EQ(window_->GetPropInt(kMessage, rt::kPropY), 59);
  EXPECT_EQ(window_->GetPropInt(kHelpTopic, rt::kPropY), 71);
}

// A program line of 40 characters shows whole in its entry, which the dialog holds.
TEST_F(SettingsTest, TheProgramLineShowsFortyCharacters) {
  // Any program line taken whole must fit, so the test sizes against both this line and forty 'x'
  // glyphs.
  const std::string line = "touch /srv/orders/price-list-opened.txt";
  ASSERT_NE(Open("B", "BUTTON", {{"B", "CALL", "EXE" + line, ""}}), nullptr);
  ASSERT_EQ(Shown(kExe), line);
  const rt::Control& exe = *window_->Find(kExe);
  // Usable text width in pixels: the entry's automatic width in dialog units, times pixels per
  // unit, less the text margin on each side.
  const double inner = window_->AutoWidth(exe) * window_->PxPerDuX() - 2 * rt::kTextMarginPx;
  EXPECT_GE(inner, rt::TextWidthPx(window_->font(), std::string(40, 'x')));
  EXPECT_GE(inner, rt::TextWidthPx(window_->font(), line));
  // The widened entry still ends at least two units inside the dialog's right edge. The height
  // stays the standard one; only the width grows.
  EXPECT_LE(exe.x + window_->AutoWidth(exe), window_->width() - 2);
  EXPECT_EQ(window_->height(), kDialogHeight);
}

// One load case. `name` becomes the test's name, `call` is the stored CALL setting, and `shown`
// lists the visible kind fields in the order exe, message, thread, help file, help topic.
struct CallCase {
  const char* name;
  std::string call;
  std::vector<std::pair<int32_t, std::string>> shown;  // visible kind fields and their texts
};

class CallLoadTest : public SettingsTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CallLoadTest, TheCallLoadsIntoTheFieldsOfItsKind) {
  ASSERT_NE(Open("B", "BUTTON", {{"B", "CALL", GetParam().call, ""}}), nullptr);
  std::vector<std::pair<int32_t, std::string>> shown;
  // The visible kind fields are collected in a fixed order, so the comparison also checks order;
  // an unknown kind leaves the list empty.
  for (int32_t field : {kExe, kMessage, kThread, kHelpFile, kHelpTopic})
    if (Visible(field)) shown.emplace_back(field, Shown(field));
  EXPECT_EQ(shown, GetParam().shown);
}

// Longer than the 56 characters from the fourth to the 59th of the setting.
const std::string kCommand = "/opt/tools/prog --input=" + std::string(40, 'x');

// "MSG1,123456789012" cuts the thread to ten digits. In "MSG123456789012,3 x" the message takes
// the first ten digits and the eleventh is skipped as the separator, so the thread shows "2,3" and
// " x" is not shown. kCommand is 24 + 40 = 64 characters, so only its first 56 show.
INSTANTIATE_TEST_SUITE_P(
    Calls, CallLoadTest,
    ::testing::Values(
        CallCase{"Message", "MSG1025,2", {{kMessage, "1025"}, {kThread, "2"}}},
        CallCase{"LongThread", "MSG1,123456789012", {{kMessage, "1"}, {kThread, "1234567890"}}},
        // The eleventh digit is taken for the separator.
        CallCase{
            "TwelveDigits", "MSG123456789012,3 x", {{kMessage, "1234567890"}, {kThread, "2,3"}}},
        CallCase{"Help", "HLPvistip.hlp,42", {{kHelpFile, "vistip.hlp"}, {kHelpTopic, "42"}}},
        CallCase{"Exe", "EXE" + kCommand, {{kExe, kCommand.substr(0, 56)}}},
        CallCase{"Unknown", "XYZwhatever", {}}),
    [](const auto& test) { return test.param.name; });

// Typing appends to what a field already holds, so the default tooltip becomes "Click here...!".
// Ok writes the CALL row before the TOOLTIP row, both with the control's text "the text".
TEST_F(SettingsTest, ATypedMessageCallIsWritten) {
  ASSERT_NE(Open("B", "BUTTON", {}), nullptr);
  rt::harness::Click(*window_, kMsgRadio);
  EXPECT_FALSE(Visible(kExe));
  EXPECT_TRUE(Visible(kMessage - 1) && Visible(kMessage) && Visible(kThread));
  EXPECT_FALSE(Visible(kHelpFile));
  TypeInto(kMessage, "1025");
  TypeInto(kThread, "2");
  TypeInto(kTooltip, "!");
  EXPECT_EQ(Press("&Ok"), (std::vector<Row>{{"B", "CALL", "MSG1025,2", "the text"},
                                            {"B", "TOOLTIP", "Click here...!", "the text"}}));
}

// The written call is "EXE" followed by the typed line, whole; the second row is the tooltip.
TEST_F(SettingsTest, AnExecutableIsWrittenUpToItsEnd) {
  ASSERT_NE(Open("B", "BUTTON", {}), nullptr);
  TypeInto(kExe, "prog -x file");
  const std::vector<Row> rows = Press("&Ok");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], (Row{"B", "CALL", "EXEprog -x file", "the text"}));
}

// "7" typed after the loaded "1025" gives "10257". A round trip through the help kind hides the
// message fields but keeps their text, so Ok writes "MSG10257,2".
TEST_F(SettingsTest, SwitchingTheKindKeepsWhatWasTyped) {
  ASSERT_NE(Open("B", "BUTTON", {{"B", "CALL", "MSG1025,2", ""}}), nullptr);
  TypeInto(kMessage, "7");
  rt::harness::Click(*window_, kHlpRadio);
  EXPECT_FALSE(Visible(kMessage) || Visible(kThread) || Visible(kExe));
  EXPECT_TRUE(Visible(kHelpFile) && Visible(kHelpTopic));
  TypeInto(kHelpFile, "a.hlp");
  rt::harness::Click(*window_, kMsgRadio);
  EXPECT_TRUE(Visible(kMessage) && Visible(kThread));
  EXPECT_FALSE(Visible(kHelpFile) || Visible(kHelpTopic));
  EXPECT_EQ(Shown(kMessage), "10257");
  EXPECT_EQ(Shown(kThread), "2");
  const std::vector<Row> rows = Press("&Ok");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].setting, "MSG10257,2");
}

// Switching an "EXEold" call to the help kind writes "HLP" + file + "," + topic; the old program
// line is not written.
TEST_F(SettingsTest, TheHelpKindWritesFileAndTopic) {
  ASSERT_NE(Open("B", "BUTTON", {{"B", "CALL", "EXEold", ""}}), nullptr);
  rt::harness::Click(*window_, kHlpRadio);
  TypeInto(kHelpFile, "vistip.hlp");
  TypeInto(kHelpTopic, "42");
  const std::vector<Row> rows = Press("&Ok");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].setting, "HLPvistip.hlp,42");
}

// A call of unknown kind is written back unchanged, even its text "t", while the tooltip row is
// added with the control's text.
TEST_F(SettingsTest, AnUnknownKindKeepsItsCallAndStillWritesTheTooltip) {
  const std::vector<Row> before = {{"B", "CALL", "XYZwhatever", "t"}};
  ASSERT_NE(Open("B", "BUTTON", before), nullptr);
  EXPECT_EQ(Press("&Ok"), (std::vector<Row>{{"B", "CALL", "XYZwhatever", "t"},
                                            {"B", "TOOLTIP", "Click here...", "the text"}}));
}

}  // namespace
}  // namespace vistip::settings::testing
