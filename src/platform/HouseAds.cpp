#include "platform/HouseAds.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>

#include "platform/Canvas.h"

namespace sumfall::platform {

namespace {

const char* const NAME = "Sumfall";

// The card's own English, until the game hands it the text table.
std::string EnglishText(const std::string& key) {
    if (key == "ad_thanks") return "Thanks for playing!";
    if (key == "ad_message") return "Solve the falling sums before the wall reaches you!";
    if (key == "ad_continue") return "Continue in {n}";
    if (key == "ad_skip") return "Skip";
    return "";
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

constexpr Color TEXT_COLOR = Color::Hex(0xEEF3FF);
constexpr Color ACCENT_COLOR = Color::Hex(0xFFB020);
constexpr Color BACKDROP = Color::Hex(0x03061A, 0.82f);
// No text smaller than this many canvas units, so it reads on a phone.
constexpr float MIN_TEXT_UNITS = 40.0f;

// Words of text broken into lines no wider than maxWidth (a single over-long word keeps its own line).
std::vector<std::string> Wrap(const std::string& text, float fontPx, float maxWidth, TextMetrics& metrics) {
    std::vector<std::string> lines;
    std::string line;
    // Split at white space, as a stream's >> does, without a stream (no locale code in the browser build).
    std::vector<std::string> words;
    for (std::size_t i = 0; i < text.size();) {
        while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        const std::size_t start = i;
        while (i < text.size() && !std::isspace(static_cast<unsigned char>(text[i]))) ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    for (const std::string& word : words) {
        std::string candidate = line;
        if (!candidate.empty()) candidate += ' ';
        candidate += word;
        if (!line.empty() && metrics.LineWidth(candidate, fontPx) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = candidate;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Lines centred on centreX from top; returns the y below the last line.
float AddCentredLines(DrawList& list, const std::vector<std::string>& lines, float fontPx, float centreX, float top,
                      Color color, TextMetrics& metrics) {
    const float lineHeight = metrics.LineHeight(fontPx);
    for (const auto& line : lines) {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Text;
        const float width = metrics.LineWidth(line, fontPx);
        cmd.rect = {centreX - width / 2.0f, top, width, lineHeight};
        cmd.color = color;
        cmd.text = line;
        cmd.fontPx = fontPx;
        list.commands.push_back(std::move(cmd));
        top += lineHeight;
    }
    return top;
}

// Shrinks a one-line text to fit maxWidth, but not below minPx; below that it wraps instead.
std::vector<std::string> Fit(const std::string& text, float& fontPx, float minPx, float maxWidth,
                             TextMetrics& metrics) {
    const float width = metrics.LineWidth(text, fontPx);
    if (width > maxWidth) fontPx = std::max(minPx, fontPx * maxWidth / width * 0.98f);  // 0.98: no wrap by rounding
    return Wrap(text, fontPx, maxWidth, metrics);
}

void AddSprite(DrawList& list, const std::string& sprite, Rect rect, Color color = Color{}) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Sprite;
    cmd.sprite = sprite;
    cmd.rect = rect;
    cmd.color = color;
    list.commands.push_back(std::move(cmd));
}

}  // namespace

HouseAds::HouseAds(bool enabled, Clock clock)
    : enabled_(enabled), clock_(clock ? std::move(clock) : Clock(SteadySeconds)) {}

std::string HouseAds::Text(const std::string& key) const {
    std::string text = texts_ ? texts_(key) : std::string();
    // A text missing from the table still leaves the card readable.
    return text.empty() ? EnglishText(key) : text;
}

bool HouseAds::Rested() const { return !everShown_ || clock_() - lastShownAt_ >= MIN_SECONDS_BETWEEN; }

void HouseAds::AddListener(AdsListener* listener) {
    if (!listener) {
        Services::Get().log().Warning("house ad: a null listener was not added");
        return;
    }
    if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) listeners_.push_back(listener);
}

void HouseAds::RemoveListener(AdsListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void HouseAds::Initialize(const std::string&, bool) {
    // The house ad needs no account: the game id and the test mode mean nothing here.
    if (!enabled_) return;
    initialized_ = true;
}

bool HouseAds::IsReady(const std::string& placementId) const {
    return enabled_ && initialized_ && !showing_ && !placementId.empty() && Rested();
}

void HouseAds::Show(const std::string& placementId) {
    if (!IsReady(placementId)) {
        if (!enabled_)
            Services::Get().log().Info("house ad: ads are turned off");
        else if (showing_)
            Services::Get().log().Warning("house ad: \"" + placementId + "\" asked for while an ad is showing");
        else if (!initialized_)
            Services::Get().log().Warning("house ad: \"" + placementId + "\" asked for before Initialize");
        else if (!Rested())
            Services::Get().log().Info("house ad: one was shown less than five minutes ago");
        else
            Services::Get().log().Warning("house ad: asked to show a placement without a name");
        NotifyFinish(placementId, ShowResult::Failed);
        return;
    }
    showing_ = true;
    everShown_ = true;
    lastShownAt_ = clock_();
    secondsLeft_ = COUNTDOWN_SECONDS;
    placement_ = placementId;
    skipDrawn_ = false;
    ForEachListener([&](AdsListener& l) { l.OnAdStart(placementId); });
}

void HouseAds::Update(float realDeltaSeconds) {
    if (!showing_ || !(realDeltaSeconds > 0.0f)) return;  // also refuses NaN
    secondsLeft_ -= realDeltaSeconds;
    if (secondsLeft_ <= 0.0f) End(ShowResult::Finished);
}

void HouseAds::OnPointerDown(float x, float y) {
    if (showing_ && skipDrawn_ && skipButton_.Contains({x, y})) End(ShowResult::Skipped);
}

int HouseAds::SecondsShown() const {
    return showing_ ? std::max(1, static_cast<int>(std::ceil(secondsLeft_ - 1e-4f))) : 0;
}

void HouseAds::End(ShowResult result) {
    // The card is down before anyone hears of it, so a listener may show the next ad at once.
    showing_ = false;
    skipDrawn_ = false;
    secondsLeft_ = 0.0f;
    const std::string placement = std::move(placement_);
    placement_.clear();
    NotifyFinish(placement, result);
}

void HouseAds::NotifyFinish(const std::string& placementId, ShowResult result) {
    ForEachListener([&](AdsListener& l) { l.OnAdFinish(placementId, result); });
}

void HouseAds::ForEachListener(const std::function<void(AdsListener&)>& call) {
    // A listener may add or remove listeners (its screen may end) while we call them: walk a snapshot and skip
    // whoever has been removed meanwhile, since a removed listener may already be gone.
    const std::vector<AdsListener*> snapshot = listeners_;
    for (AdsListener* l : snapshot)
        if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) call(*l);
}

void HouseAds::AppendDraw(DrawList& list, TextMetrics& metrics) {
    if (!showing_) return;
    const Rect vp = list.viewport;
    const float unit = vp.w / Canvas::REFERENCE_WIDTH;  // window pixels per canvas unit
    const float minText = MIN_TEXT_UNITS * unit;

    DrawCommand backdrop;
    backdrop.kind = DrawCommand::Kind::Fill;
    backdrop.rect = vp;
    backdrop.color = BACKDROP;
    list.commands.push_back(backdrop);

    // A square card (the panel art is square) in the middle of the game's area.
    const float card = std::min(vp.w * 0.88f, vp.h * 0.58f);
    const Rect cardRect{vp.x + (vp.w - card) / 2.0f, vp.y + (vp.h - card) / 2.0f, card, card};
    AddSprite(list, "panel", cardRect);

    const float centreX = cardRect.x + card / 2.0f;
    const float textWidth = card * 0.82f;
    const float face = card * 0.26f;
    AddSprite(list, "face_calm", {centreX - face / 2.0f, cardRect.y + card * 0.1f, face, face});

    float y = cardRect.y + card * 0.38f;
    float namePx = std::max(minText, 96.0f * unit);
    const auto name = Fit(NAME, namePx, minText, textWidth, metrics);  // Fit may shrink the size
    y = AddCentredLines(list, name, namePx, centreX, y, TEXT_COLOR, metrics);
    float thanksPx = std::max(minText, 56.0f * unit);
    const auto thanks = Fit(Text("ad_thanks"), thanksPx, minText, textWidth, metrics);
    y = AddCentredLines(list, thanks, thanksPx, centreX, y, ACCENT_COLOR, metrics);
    y += card * 0.04f;
    const float messagePx = std::max(minText, 44.0f * unit);
    y = AddCentredLines(list, Wrap(Text("ad_message"), messagePx, textWidth, metrics), messagePx, centreX, y,
                        TEXT_COLOR, metrics);
    y += card * 0.05f;
    float countdownPx = std::max(minText, 56.0f * unit);
    std::string countdown = Text("ad_continue");
    if (const std::size_t at = countdown.find("{n}"); at != std::string::npos)
        countdown.replace(at, 3, std::to_string(SecondsShown()));
    const auto countdownLines = Fit(countdown, countdownPx, minText, textWidth, metrics);
    AddCentredLines(list, countdownLines, countdownPx, centreX, y, ACCENT_COLOR, metrics);

    // Skip: a button at the top right with an arrow and its caption, big enough for a thumb. It is square unless
    // the caption is long ("Пропустить"): then it widens, so the caption keeps its size and stays inside it.
    const float side = std::max(MIN_SKIP_BUTTON_PX, 180.0f * unit);
    const float margin = std::max(12.0f, 36.0f * unit);
    const std::string skip = Text("ad_skip");
    const float skipPx = std::max(minText, side * 0.24f);
    const float width = std::max(side, metrics.LineWidth(skip, skipPx) + side * 0.5f);
    skipButton_ = {vp.x + vp.w - margin - width, vp.y + margin, width, side};
    skipDrawn_ = true;
    AddSprite(list, "button", skipButton_);
    const float icon = side * 0.42f;
    const float centreOfButton = skipButton_.x + width / 2.0f;
    AddSprite(list, "icon_next", {centreOfButton - icon / 2.0f, skipButton_.y + side * 0.12f, icon, icon});
    AddCentredLines(list, {skip}, skipPx, centreOfButton, skipButton_.y + side * 0.56f, TEXT_COLOR, metrics);
}

}  // namespace sumfall::platform
