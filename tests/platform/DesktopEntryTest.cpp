/*
 * Passes desktop entry text straight to the parser, without files, and checks whether it is
 * accepted and which program and name come out. Each row of the table runs as its own test.
 */
#include "platform/linux/DesktopEntry.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

// The last two fields are compared only for valid rows; the others leave them empty.
struct EntryCase {
    const char* name;
    QByteArray contents;
    bool valid;
    const char* program;
    const char* shownName;
};

// GoogleTest finds this through the namespace of the type, so it has to stay beside EntryCase;
// otherwise failures show the row as raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << c.name;
}

class DesktopEntryParse : public ::testing::TestWithParam<EntryCase> {};

TEST_P(DesktopEntryParse, ReadsTheMainGroup) {
    const EntryCase& c = GetParam();
    // The locale names a country while the LocalisedName row offers only Name[fr], so "Fichiers"
    // is found by falling back from fr_CA to fr.
    const auto entry = DesktopEntry::parse(c.contents, "x.desktop", "fr_CA");
    // Fatal on a mismatch, so the lines below never look into an empty optional.
    ASSERT_EQ(entry.has_value(), c.valid);
    if (!c.valid)
        return;
    EXPECT_EQ(entry->execProgram, QString::fromUtf8(c.program));
    EXPECT_EQ(entry->name, QString::fromUtf8(c.shownName));
}

INSTANTIATE_TEST_SUITE_P(
    Files, DesktopEntryParse,
    ::testing::Values(
        EntryCase{"Plain", "[Desktop Entry]\nType=Application\nName=Edit\nExec=edit %F\n", true, "edit",
                  "Edit"},
        EntryCase{"QuotedProgram", "[Desktop Entry]\nType=Application\nName=A\nExec=\"/opt/My App/app\" %u\n",
                  true, "/opt/My App/app", "A"},
        EntryCase{"EnvPrefix", "[Desktop Entry]\nType=Application\nName=A\nExec=env A=1 B=2 /usr/bin/app\n",
                  true, "/usr/bin/app", "A"},
        EntryCase{"LocalisedName",
                  "[Desktop Entry]\nType=Application\nName=Files\nName[fr]=Fichiers\nExec=files\n", true,
                  "files", "Fichiers"},
        EntryCase{"ActionGroupIgnored",
                  "[Desktop Entry]\nType=Application\nName=A\nExec=a\n[Desktop Action x]\nName=B\nExec=b\n",
                  true, "a", "A"},
        EntryCase{"Link", "[Desktop Entry]\nType=Link\nName=Docs\nURL=https://example.org\n", false, "", ""},
        EntryCase{"NoName", "[Desktop Entry]\nType=Application\nExec=a\n", false, "", ""},
        EntryCase{"OtherGroupOnly", "[Other]\nType=Application\nName=A\nExec=a\n", false, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
