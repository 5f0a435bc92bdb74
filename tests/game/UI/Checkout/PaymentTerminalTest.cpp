/*
 * Follows a payment from typed keys to the amount that reaches the counter. The terminal collects
 * keys as text while it is open, parses the text on confirm and reports it only if it is a valid
 * positive amount; otherwise it shows a toast. The cash drawer has no text and passes on each draw
 * made while it is open.
 */
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Format.h"
#include "tests/game/CheckoutSystem/CheckoutTestSupport.h"

namespace checkouttest {
namespace {

using engine::Decimal;

// Colour prefix expected in front of every refusal message.
const std::string RedToast = Message::ColorTag(Message::Red);

TEST(PaymentTerminal, ParsesTypedAmountsExactlyInEveryLocale) {
    struct Case {
        const char* text;
        std::optional<const char*> value;
    };
    // Trailing zeros survive parsing while leading ones do not, so 12.300 stays as typed and 0012
    // becomes 12. A null value means the text is refused.
    const Case cases[] = {
        {"12.3", "12.3"},
        {"12.300", "12.300"}, // the same amount as 12.30
        {"0012", "12"},
        {"1.", "1"},
        {".5", "0.5"},
        {"0", "0"},
        {".", std::nullopt},
        {"", std::nullopt},
        {"1,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"-1", std::nullopt},
        // More digits than the money type holds: rounding would book another amount.
        {"79228162514264337593543950336", std::nullopt},
        {"1.00000000000000000000000000001", std::nullopt},
    };
    const engine::Culture& before = engine::Culture::Current();
    // German writes decimals with a comma, yet the point is still accepted and 1,5 still refused,
    // because parsing ignores the current culture.
    for (const engine::Culture* culture :
         {&engine::Culture::Invariant(), &engine::Culture::DeDE()}) {
        engine::Culture::SetCurrent(*culture);
        for (const Case& c : cases) {
            const std::optional<Decimal> parsed = PaymentTerminal::ParseAmount(c.text);
            ASSERT_EQ(parsed.has_value(), c.value.has_value()) << c.text;
            if (parsed) {
                EXPECT_EQ(parsed->ToString(), *c.value) << c.text;
            }
        }
    }
    engine::Culture::SetCurrent(before);
    // Amounts compare by value, so the differing number of decimals does not matter.
    EXPECT_EQ(*PaymentTerminal::ParseAmount("12.300"), *Decimal::Parse("12.30"));
}

TEST(PaymentTerminal, TheKeypadBuildsTheTextAndReportsOnlyPositiveAmounts) {
    CheckoutScene s;
    std::vector<Decimal> reported;
    // The subscription lasts as long as this variable, so it has to stay in scope for the whole
    // test.
    auto listener = s.terminal->OnConfirm.SubscribeScoped(
        [&](const Decimal& amount) { reported.push_back(amount); });

    s.terminal->Append("1"); // closed: nothing is typed
    s.terminal->Open();
    EXPECT_EQ(s.terminalDisplay->text(), "$");
    EXPECT_FALSE(s.leaveButton->activeSelf()) << "the terminal hides the leave button";
    s.terminal->Append("back");
    // The second point and the unknown key x are ignored, which leaves 12.3; the back key before
    // them had nothing to remove.
    for (const char* key : {"1", "2", ".", ".", "3", "x"}) s.terminal->Append(key);
    EXPECT_EQ(s.terminalDisplay->text(), "$ 12.3");
    s.terminal->ConfirmAmount();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], *Decimal::Parse("12.3"));
    EXPECT_TRUE(s.leaveButton->activeSelf());
    EXPECT_EQ(s.terminal->EnteredAmount(), "12.3") << "the text stays after a confirm";

    struct Refused {
        std::vector<const char*> keys;
    };
    // Zero parses but is not positive, a lone point and an empty text do not parse, and thirty
    // nines exceed what the money type holds.
    const Refused refused[] = {
        {{"0"}}, {{"."}}, {{}}, {{"9999999999", "9999999999", "9999999999"}}};
    for (const Refused& r : refused) {
        // Opening starts from an empty text, so the keys of one row do not run into the next.
        s.terminal->Open();
        for (const char* key : r.keys) s.terminal->Append(key);
        // Every row expects the same message, so the previous one is wiped to prove that this
        // confirm raised its own.
        s.toastLabel->SetText("");
        s.terminal->ConfirmAmount();
        EXPECT_EQ(s.Toast(), RedToast + "Invalid amount. Please enter a valid amount.")
            << s.terminal->EnteredAmount();
    }
    EXPECT_EQ(reported.size(), 1u) << "nothing refused reaches the counter";

    const std::string typed = s.terminal->EnteredAmount();
    s.terminal->Close();
    s.terminal->Append("5");
    EXPECT_EQ(s.terminal->EnteredAmount(), typed) << "closed: nothing is typed";
}

TEST(CashRegister, DrawsReachTheCounterOnlyWhileOpen) {
    CheckoutScene s;
    std::vector<std::int32_t> drawn;
    auto listener =
        s.drawer->OnDraw.SubscribeScoped([&](std::int32_t amount) { drawn.push_back(amount); });
    // Draws made while the drawer is closed are lost and not held back: 500 does not turn up after
    // Open, nor 100 after Close.
    s.drawer->Draw(500);
    s.drawer->Open();
    EXPECT_FALSE(s.leaveButton->activeSelf()) << "the drawer hides the leave button";
    s.drawer->Draw(25);
    s.drawer->Close();
    s.drawer->Draw(100);
    EXPECT_EQ(drawn, std::vector<std::int32_t>{25});
}

} // namespace
} // namespace checkouttest
