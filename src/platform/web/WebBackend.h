#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/DirtyRegion.h"
#include "platform/DrawRuns.h"
#include "platform/ResizeWatch.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebNames.h"
#include "platform/web/WebTextMetrics.h"

namespace sumfall::platform {

// The browser's backend: draws on the page's canvas with WebGL or Canvas 2D (repainting only the part of the
// picture a frame changes), sprites from the build's SVG files as the
// browser rasterises them, text with the game's font loaded as a web font, input from touch, mouse and keys,
// sound through WebAudio. The page half lives in site/runtime-*.js.
class WebBackend : public Backend {
public:
    WebBackend();
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;

    void PollEvents(std::vector<InputEvent>& out) override;
    [[nodiscard]] IVec2 WindowSize() const override;
    // Keeps the frame; Present draws it. Several engine frames may run for one animation frame (fast tests),
    // and only the last of them needs painting.
    void Render(const DrawList& list) override;
    // Kept for the page's idle moments (IdleWork).
    void Prepare(const DrawList& looks) override;
    [[nodiscard]] TextMetrics& Metrics() override { return metrics_; }
    void PlaySound(const std::string& clip, float volume) override;
    // The browser takes screenshots of the page itself; nothing is written here.
    [[nodiscard]] bool SaveScreenshot(const std::string& path) override;
    // The browser's animation frames pace the loop.
    void PaceFrame() override {}
    // navigator.vibrate, where the browser has it (Android's; not iOS or desktops).
    [[nodiscard]] bool CanVibrate() const override;
    void Vibrate(int ms) override;

    // Paints the last frame rendered, if it was not painted yet. Returns whether it painted.
    bool Present();
    // Once the first full frame is up, asks the page for its idle moments (IdleWork).
    void AfterFrame();
    // Work kept off start-up and out of the frames, done at the page's idle moments for about budgetMs (at least
    // one step): the looks to prepare, then the sound, a clip at a time. True while some is left.
    bool IdleWork(double budgetMs);

    static constexpr const char* GLYPH_PREFIX = DrawCommand::GLYPH_PREFIX;

private:
    void DrawSprite(const DrawCommand& c, int canvasW, int canvasH);
    void ReportOnce(const std::string& what, const std::string& message);
    // Where a command may put paint.
    Rect Reach(const DrawCommand& c);
    void Draw(const DrawCommand& c, IVec2 size);
    // The list's commands in order, those reaching the area only (all without one), each run as its picture.
    void DrawCommands(IVec2 size, const std::vector<Rect>* reaches, const DirtyRegion::Area* area);
    void DrawRunPicture(std::size_t r, IVec2 size);

    // A run reaching further than this is drawn command by command (no picture that large is kept).
    static constexpr int MAX_RUN_PIXELS_SIDE = 4096;

    WebNames names_;
    WebTextMetrics metrics_{names_};
    WebAudio audio_{names_};
    DrawList last_;
    std::vector<Rect> lastReach_;  // where each command of last_ may show (painted in parts only)
    ResizeWatch resizes_;
    bool unpainted_ = false;
    // Canvas 2D keeps the last picture: a frame repaints only the tiles it changes (platform/DirtyRegion.h).
    bool paintParts_ = false;
    bool painted_ = false;  // paintedList_ is on the canvas, whole
    DrawList paintedList_;
    std::vector<Rect> paintedReach_;
    // The latest list was painted and traded places with the one painted before (last_ holds that one now).
    bool lastTraded_ = false;
    // Runs of commands drawn from kept pictures (DrawRuns), found for each paint; the pictures live in the page.
    std::vector<DrawRun> runs_;
    std::vector<int> runIds_;  // the picture each run drew from in this paint, 0 for none yet
    RunPictures pictures_;
    IVec2 paintedSize_;
    bool audioStarting_ = true;
    bool idleAsked_ = false;  // the first full frame is up and the page was asked for idle moments
    std::set<std::string> reported_;
    std::vector<DrawCommand> looks_;  // to prepare, from prepareAt_ on
    std::size_t prepareAt_ = 0;
    std::vector<double> eventBuffer_;
};

}  // namespace sumfall::platform
