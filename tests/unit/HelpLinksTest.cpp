// The targets of the help window's two links, as cp1251 text.
#include <gtest/gtest.h>

#include <string>

#include "common/Cp1251.h"
#include "common/HelpLinks.h"
#include "ui/HelpAuthor.h"

namespace {

using cp1251::Literal;

TEST(LowerLatin, LowersOnlyTheLettersAToZ) {
    const struct {
        std::string text, lowered;
    } cases[] = {
        {"", ""},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"},
        {"already lower 0-9", "already lower 0-9"},
        // The neighbours of A and Z in the code table stay as they are.
        {"@AZ[`az{", "@az[`az{"},
        // Cyrillic capitals and the bytes above 0x7F are not letters A to Z.
        {Literal(u8"Почта.РФ ЁЖЯ Mail").str(), Literal(u8"Почта.РФ ЁЖЯ mail").str()},
        {"\x80\xC0\xDF\xFF", "\x80\xC0\xDF\xFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(help::LowerLatin(c.text), c.lowered) << c.text;
}

TEST(LinkTargets, SchemeAndAddressInLowerCaseTheSubjectAsItIs) {
    const struct {
        std::string target, expected;
    } cases[] = {
        {help::SiteTarget("www.Vantrel-Soft.example"), "http://www.vantrel-soft.example"},
        {help::SiteTarget("WWW.EXAMPLE.ORG/Path"), "http://www.example.org/path"},
        // Not encoded: the two blanks of the title go in unchanged.
        {help::MailTarget("Author@Vantrel-Soft.example", "Vantrel  ver 1.1"),
         "mailto:author@vantrel-soft.example?subject=Vantrel  ver 1.1"},
        {help::MailTarget("X@Y.Z", "Title With Capitals"), "mailto:x@y.z?subject=Title With Capitals"},
        {help::MailTarget("a@b", Literal(u8"Тема").str()), "mailto:a@b?subject=" + Literal(u8"Тема").str()},
    };
    for (const auto& c : cases) EXPECT_EQ(c.target, c.expected);
}

TEST(LinkTargets, TheAuthorsWebAddressShowsTheLowering) {
    // Written in mixed case so that the label and the link differ visibly.
    EXPECT_NE(help::LowerLatin(help::kAuthorSite.view()), help::kAuthorSite.view());
    EXPECT_NE(help::LowerLatin(help::kAuthorMail.view()), help::kAuthorMail.view());
}

}  // namespace
