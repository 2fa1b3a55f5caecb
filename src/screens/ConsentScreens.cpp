/*
 * Builds the node trees of the consent dialog and the privacy settings window and returns views
 * that point into them. Each builder starts with DialogCard, then lays rows down the card with a
 * running offset, `top`, while the action buttons hang from the card's foot on their own. The
 * helpers above the builders make the repeated pieces: rows, wrapped text, switches, link buttons
 * and link lists. No button or toggle is given a handler here; whoever receives the view does that
 * and switches between the blocks that start hidden.
 */
#include "screens/ConsentScreens.h"

#include "consent/ClickableLink.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFactory.h"
#include "screens/elements/UiTheme.h"

namespace Screens {

using Elements::UiTheme;
using Platform::Vector2;

namespace {

// Sizes in canvas units. PAD is the margin at the card's sides, top and foot, BODY and SMALL are
// font sizes, and ROW_GAP is the space added between rows.
constexpr float PAD = 56.0f;
constexpr float BODY = 42.0f;
constexpr float SMALL = 38.0f;
constexpr float ROW_GAP = 16.0f;

// A node placed by its top edge, `top` canvas units under its parent's top, full width minus the pads.
Platform::RectTransform& Row(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                             float top, float height) {
    Platform::RectTransform& rect = Platform::UiFactory::CreateNode(engine, name, parent);
    // Anchored to both upper corners, the row follows its parent's width, so the negative width
    // below is a reduction: in the 1000-unit card a row is 1000 - 112 = 888 wide.
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({-2 * PAD, height});
    // The y axis points up, so a distance down from the top is negative. With the pivot on the
    // upper edge, `top` is where the row begins, whatever its height.
    rect.SetAnchoredPosition({0, -top});
    return rect;
}

// Text that wraps, in the body font, left-aligned, shrinking to fit its rectangle.
Platform::Text& Body(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                     std::string text, float size, Platform::Color color = UiTheme::Ink()) {
    Platform::Text& label = UiTheme::Label(engine, name, parent, std::move(text), size, color, false);
    label.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Middle);
    label.SetWrap(true);
    // Text may shrink to 70 percent of its size, so BODY text goes from 42 down to 29.4 before it
    // stops shrinking.
    label.SetBestFit(true, size * 0.7f, size);
    return label;
}

// The full-screen scrim that keeps taps off the game, with the card over it.
Platform::Image& DialogCard(Platform::Engine& engine, const char* name, Platform::SceneObject& canvas,
                            Platform::SceneObject*& root) {
    Platform::Image& scrim = Platform::UiFactory::CreateImage(engine, name, canvas, UiTheme::Scrim());
    scrim.SetRaycastTarget(true);
    UiTheme::Stretch(UiTheme::Rect(scrim.Object()));
    // The root handed back is the scrim, not the card. The card is its child, so switching the
    // root off hides both.
    root = &scrim.Object();
    Platform::Image& card = UiTheme::Card(engine, "Card", scrim.Object(), UiTheme::Paper());
    // The card takes the pointer itself, so a tap between its controls ends here and does not go
    // on to what lies behind.
    card.SetRaycastTarget(true);
    UiTheme::Rect(card.Object())
        .Place({0.5f, 0.5f}, {ConsentScreens::CARD_WIDTH, ConsentScreens::CARD_HEIGHT});
    return card;
}

// A switch at the right end of a row, with its text to its left.
Platform::Toggle& SwitchRow(Platform::Engine& engine, const char* name, Platform::SceneObject& row,
                            Platform::Text*& text, std::string label, float size = SMALL) {
    Platform::Toggle& toggle = UiTheme::Switch(engine, name, row);
    UiTheme::Rect(toggle.Object()).Place({1, 0.5f}, UiTheme::SWITCH_SIZE, {0, 0});
    // The label goes back through the reference parameter because the return value is the toggle;
    // callers that fill the text later keep this pointer.
    text = &Body(engine, "Text", row, std::move(label), size);
    // The right inset is the switch's width plus 32, so long text wraps before it reaches the
    // switch.
    UiTheme::Stretch(UiTheme::Rect(text->Object()), 0, 0, UiTheme::SWITCH_SIZE.x + 32, 0);
    return toggle;
}

// A quiet button that reads as a link: accent text on a faint pill.
Platform::Button& LinkButton(Platform::Engine& engine, const char* name, Platform::SceneObject& parent,
                             std::string label, Vector2 size) {
    Platform::Button& button = UiTheme::PillButton(engine, name, parent, std::move(label),
                                                   Platform::Color(0.15f, 0.2f, 0.22f, 0.08f), size, SMALL);
    // The label is recoloured after the button is built. It is found by its node name, so if that
    // child or its Text is missing the button keeps the colour it was made with.
    if (auto* text = button.Object().FindChild("Label"))
        if (auto* t = text->GetComponent<Platform::Text>()) t->SetColor(Platform::Color::FromHex(0xE5643A));
    return button;
}

// A list of links (partners) that opens a tapped link in the browser.
Platform::Text& LinkList(Platform::Engine& engine, Platform::SceneObject& parent,
                         Platform::IBrowser* browser) {
    // The list starts empty; its text is set later through the pointer in the view.
    Platform::Text& list = Body(engine, "Links", parent, "", BODY, Platform::Color::FromHex(0xE5643A));
    list.SetAlignment(Platform::Text::HAlign::Left, Platform::Text::VAlign::Top);
    // Body turned best fit on. A partner list can be long, and here it keeps its font size instead
    // of shrinking.
    list.SetBestFit(false);
    // The text has to be hit by the pointer itself, or the link component added below would get no
    // taps.
    list.SetRaycastTarget(true);
    list.Object().AddComponent<Consent::ClickableLink>(browser);
    return list;
}

} // namespace

// Fills the view while it builds. The card holds the main block, two partner lists and one Back
// button as siblings, so the main block can be hidden while a list shows. The view's pointers hold
// only as long as the nodes under `canvas` live.
Consent::GdprInterfaceView ConsentScreens::BuildDialog(Platform::Engine& engine,
                                                       Platform::SceneObject& canvas,
                                                       Platform::IBrowser* browser) {
    Consent::GdprInterfaceView view;
    Platform::Image& card = DialogCard(engine, "GdprDialog", canvas, view.root);

    Platform::RectTransform& main = Platform::UiFactory::CreateNode(engine, "Main", card.Object());
    main.Stretch();
    // Everything that must vanish while a partner list is open goes under this node and not
    // straight under the card.
    view.mainBlock = &main.Object();
    // The offset of the next row from the card's top. It runs 56 for the welcome, 56 + 190 + 16 =
    // 262 for the explanation and 262 + 250 + 24 = 536 for the first switch, so changing one
    // height moves all the rows below it.
    float top = PAD;

    Platform::RectTransform& welcome = Row(engine, "Welcome", main.Object(), top, 190);
    view.welcomeText = &UiTheme::Label(engine, "Text", welcome.Object(), "Welcome to", 60, UiTheme::Ink());
    view.welcomeText->SetWrap(true);
    UiTheme::Stretch(UiTheme::Rect(view.welcomeText->Object()));
    top += 190 + ROW_GAP;

    Platform::RectTransform& explanation = Row(engine, "Explanation", main.Object(), top, 250);
    view.explanationText = &Body(engine, "Text", explanation.Object(), "", BODY);
    UiTheme::Stretch(UiTheme::Rect(view.explanationText->Object()));
    top += 250 + ROW_GAP + 8;

    // Makes one switch row with its partners button beneath. It captures `top` by reference and
    // moves it on by 180 + MIN_TOUCH + ROW_GAP, so the order of the calls is the order on the
    // card. The reference parameters let it write straight into the view's fields.
    const auto dataRow = [&](const char* name, Platform::Toggle*& toggle, Platform::Text*& text,
                             Platform::Button*& partners) {
        Platform::RectTransform& row = Row(engine, name, main.Object(), top, 180);
        toggle = &SwitchRow(engine, "Switch", row.Object(), text, "");
        UiTheme::Stretch(UiTheme::Rect(text->Object()), 0, 0, UiTheme::SWITCH_SIZE.x + 32, 0);
        // No gap is added here, so the partners button stays close to the text it belongs to.
        top += 180;
        Platform::RectTransform& linkRow = Row(engine, "PartnersRow", main.Object(), top, UiTheme::MIN_TOUCH);
        partners = &LinkButton(engine, "PartnersButton", linkRow.Object(), "Our partners",
                               {420, UiTheme::MIN_TOUCH});
        UiTheme::Rect(partners->Object()).Place({0, 0.5f}, {420, UiTheme::MIN_TOUCH});
        top += UiTheme::MIN_TOUCH + ROW_GAP;
    };
    dataRow("Advertising", view.advertisementToggle, view.advertisementText,
            view.advertisementPartnersButton);
    dataRow("Analytics", view.analyticsToggle, view.analyticsText, view.analyticsPartnersButton);

    // After two data rows this one begins at 536 + 2 * (180 + MIN_TOUCH + 16). The rows know
    // nothing of the action buttons at the foot, so a taller row has to be checked against them.
    Platform::RectTransform& policy = Row(engine, "PrivacyPolicy", main.Object(), top, 200);
    view.acceptPrivacyPolicyToggle =
        &SwitchRow(engine, "Switch", policy.Object(), view.privacyPolicyText, "", BODY);
    top += 200;
    Platform::RectTransform& policyLink = Row(engine, "PolicyRow", main.Object(), top, UiTheme::MIN_TOUCH);
    view.privacyPolicyButton = &LinkButton(engine, "PrivacyPolicyButton", policyLink.Object(),
                                           "Privacy policy", {420, UiTheme::MIN_TOUCH});
    UiTheme::Rect(view.privacyPolicyButton->Object()).Place({0, 0.5f}, {420, UiTheme::MIN_TOUCH});

    // The two actions at the bottom of the card: learn more (the policy) and confirm.
    view.learnMoreButton = &UiTheme::PillButton(engine, "LearnMoreButton", main.Object(), "Learn more",
                                                UiTheme::SwitchOff(), {400, 150}, 54);
    // Both actions are 400 wide and sit 230 to either side of the middle, which leaves 460 - 400 =
    // 60 units between them.
    UiTheme::Rect(view.learnMoreButton->Object()).Place({0.5f, 0}, {400, 150}, {-230, PAD});
    view.confirmButton = &UiTheme::PillButton(engine, "ConfirmButton", main.Object(), "Confirm",
                                              UiTheme::Positive(), {400, 150}, 58);
    UiTheme::Rect(view.confirmButton->Object()).Place({0.5f, 0}, {400, 150}, {230, PAD});

    // The partner lists take the card's place while open.
    const auto partnerList = [&](const char* name, const char* title, Platform::Text*& text) {
        // The list is a child of the card, beside the main block, so hiding that block does not
        // hide the list.
        Platform::RectTransform& list = Platform::UiFactory::CreateNode(engine, name, card.Object());
        list.Stretch();
        Platform::RectTransform& heading = Row(engine, "Title", list.Object(), PAD, 160);
        Platform::Text& label = UiTheme::Label(engine, "Text", heading.Object(), title, 62, UiTheme::Ink());
        UiTheme::Stretch(UiTheme::Rect(label.Object()));
        // Fixed offsets serve here instead of a running one: the title fills 56 to 216, the hint
        // 226 to 346, and the links begin at 376.
        Platform::RectTransform& hint = Row(engine, "Hint", list.Object(), PAD + 170, 120);
        UiTheme::Stretch(
            UiTheme::Rect(Body(engine, "Text", hint.Object(), "Tap a partner to read how it uses your data.",
                               SMALL, UiTheme::SwitchOff())
                              .Object()));
        // The height is 1800 - 112 - 320 - 200 = 1168, so the links end at 1544. That leaves 256
        // units at the foot: PAD, the 150 of the Back button and 50 to spare.
        Platform::RectTransform& body =
            Row(engine, "List", list.Object(), PAD + 320, CARD_HEIGHT - PAD * 2 - 320 - 200);
        text = &LinkList(engine, body.Object(), browser);
        UiTheme::Stretch(UiTheme::Rect(text->Object()));
        // Built hidden, so the dialog opens on its main block.
        list.Object().SetActive(false);
        return &list.Object();
    };
    view.advertisementPartnersList =
        partnerList("AdvertisingPartners", "Advertising partners", view.advertisementPartnersText);
    view.analyticsPartnersList =
        partnerList("AnalyticsPartners", "Analytics partners", view.analyticsPartnersText);
    // One Back button serves both lists. It sits on the card because a button inside one list
    // would be hidden with it.
    view.closePartnersButton = &UiTheme::PillButton(engine, "ClosePartnersButton", card.Object(), "Back",
                                                    UiTheme::Accent(), {480, 150}, 58);
    UiTheme::Rect(view.closePartnersButton->Object()).Place({0.5f, 0}, {480, 150}, {0, PAD});
    // Hidden along with the lists; whoever shows a list has to show this button too.
    view.closePartnersButton->Object().SetActive(false);
    return view;
}

// Builds the window in one pass down the card, then lays a hidden confirmation over it. Unlike the
// dialog it has no main block: its rows hang straight from the card, and the confirmation covers
// them instead of taking their place.
Consent::PrivacySettingsWindowView ConsentScreens::BuildSettingsWindow(Platform::Engine& engine,
                                                                       Platform::SceneObject& canvas,
                                                                       Platform::IBrowser* browser) {
    Consent::PrivacySettingsWindowView view;
    Platform::Image& card = DialogCard(engine, "PrivacySettings", canvas, view.root);
    // The rows begin at 56 for the title, 232 for the intro, 464 and 680 for the switches, 912 for
    // the partners title, 1002 for the list and 1422 for the policy link.
    float top = PAD;

    Platform::RectTransform& heading = Row(engine, "Title", card.Object(), top, 160);
    UiTheme::Stretch(UiTheme::Rect(
        UiTheme::Label(engine, "Text", heading.Object(), "Privacy settings", 66, UiTheme::Ink()).Object()));
    top += 160 + ROW_GAP;
    Platform::RectTransform& intro = Row(engine, "Intro", card.Object(), top, 200);
    UiTheme::Stretch(UiTheme::Rect(
        Body(engine, "Text", intro.Object(),
             "Choose what the game may share. A change counts from the moment you save it.", BODY)
            .Object()));
    top += 200 + ROW_GAP * 2;

    // SwitchRow needs somewhere to put its label. This wording is fixed, so the pointer is not
    // passed on in the view.
    Platform::Text* adsText = nullptr;
    Platform::RectTransform& ads = Row(engine, "Advertising", card.Object(), top, 200);
    view.advertisementToggle = &SwitchRow(engine, "Switch", ads.Object(), adsText,
                                          "Share advertising data with our ad partners", BODY);
    top += 200 + ROW_GAP;
    Platform::Text* analyticsText = nullptr;
    Platform::RectTransform& analytics = Row(engine, "Analytics", card.Object(), top, 200);
    view.analyticsToggle = &SwitchRow(engine, "Switch", analytics.Object(), analyticsText,
                                      "Share analytics and support data", BODY);
    top += 200 + ROW_GAP * 2;

    Platform::RectTransform& partnersTitle = Row(engine, "PartnersTitle", card.Object(), top, 90);
    UiTheme::Stretch(
        UiTheme::Rect(Body(engine, "Text", partnersTitle.Object(), "Our partners", BODY).Object()));
    top += 90;
    Platform::RectTransform& partners = Row(engine, "Partners", card.Object(), top, 420);
    view.partnersText = &LinkList(engine, partners.Object(), browser);
    // Smaller than the BODY size LinkList gives. Best fit is off there, so the size must be set by
    // hand.
    view.partnersText->SetFontSize(SMALL);
    UiTheme::Stretch(UiTheme::Rect(view.partnersText->Object()));
    top += 420;
    Platform::RectTransform& policyRow = Row(engine, "PolicyRow", card.Object(), top, UiTheme::MIN_TOUCH);
    view.privacyPolicyButton = &LinkButton(engine, "PrivacyPolicyButton", policyRow.Object(),
                                           "Privacy policy", {420, UiTheme::MIN_TOUCH});
    UiTheme::Rect(view.privacyPolicyButton->Object()).Place({0, 0.5f}, {420, UiTheme::MIN_TOUCH});

    view.backToSettingsButton = &UiTheme::PillButton(engine, "BackButton", card.Object(), "Back",
                                                     UiTheme::SwitchOff(), {400, 150}, 56);
    UiTheme::Rect(view.backToSettingsButton->Object()).Place({0.5f, 0}, {400, 150}, {-230, PAD});
    view.saveMyChoicesButton = &UiTheme::PillButton(engine, "SaveButton", card.Object(), "Save my choices",
                                                    UiTheme::Positive(), {400, 150}, 50);
    UiTheme::Rect(view.saveMyChoicesButton->Object()).Place({0.5f, 0}, {400, 150}, {230, PAD});

    // The confirmation over the card: a smaller card of its own on a second scrim.
    Platform::Image& scrim =
        Platform::UiFactory::CreateImage(engine, "Confirmation", card.Object(), UiTheme::Scrim());
    // Catches taps, so the switches and buttons beneath cannot be changed while the question is
    // open.
    scrim.SetRaycastTarget(true);
    // The parent is the card, so this scrim covers the card only; the one around the card still
    // covers the rest of the screen.
    UiTheme::Stretch(UiTheme::Rect(scrim.Object()));
    view.confirmationScreen = &scrim.Object();
    Platform::Image& ask = UiTheme::Card(engine, "Card", scrim.Object(), Platform::Color::White());
    ask.SetRaycastTarget(true);
    // At 1000 - 120 = 880 wide it leaves a margin of 60 at each side of the card. Its own title
    // and body end at 56 + 160 + 360 = 576 of 900, which leaves 324 for the buttons.
    UiTheme::Rect(ask.Object()).Place({0.5f, 0.5f}, {CARD_WIDTH - 120, 900});
    Platform::RectTransform& askTitle = Row(engine, "Title", ask.Object(), PAD, 140);
    UiTheme::Stretch(UiTheme::Rect(
        UiTheme::Label(engine, "Text", askTitle.Object(), "Are you sure?", 62, UiTheme::Ink()).Object()));
    Platform::RectTransform& askBody = Row(engine, "Body", ask.Object(), PAD + 160, 360);
    UiTheme::Stretch(
        UiTheme::Rect(Body(engine, "Text", askBody.Object(),
                           "With a switch off, some of what keeps the game free and helps us improve "
                           "it stops. The game plays the same either way.",
                           BODY)
                          .Object()));
    view.backToChoicesButton = &UiTheme::PillButton(engine, "BackToChoicesButton", ask.Object(), "Back",
                                                    UiTheme::SwitchOff(), {360, 150}, 54);
    UiTheme::Rect(view.backToChoicesButton->Object()).Place({0.5f, 0}, {360, 150}, {-200, PAD});
    view.confirmChangesButton = &UiTheme::PillButton(engine, "ConfirmChangesButton", ask.Object(), "Confirm",
                                                     UiTheme::Negative(), {360, 150}, 54);
    UiTheme::Rect(view.confirmChangesButton->Object()).Place({0.5f, 0}, {360, 150}, {200, PAD});
    // Hidden at first; the window opens on the choices, and the view's confirmationScreen is what
    // brings this up.
    scrim.Object().SetActive(false);
    return view;
}

} // namespace Screens
