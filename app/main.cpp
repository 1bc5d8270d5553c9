// The desktop program: a resizable window titled "Aurafall", the frame loop at the target frame rate,
// SDL events fed into Input, and a clean exit (code 0) when the window closes or the game asks to quit.
// Another instance already playing on the same data folder makes it exit at once with code 3.
//
//   aurafall [--frames N] [--screenshot PATH] [--scene INDEX]
//     --frames N           quit after N frames, logging the frames drawn, their mean and 99th-percentile
//                          frame time and the process's CPU time
//     --screenshot PATH    with --frames: save the last frame as a PNG before quitting
//     --scene INDEX        after the lobby has loaded, go straight to the scene at INDEX
//     --showcase           open the engine's showcase scene instead of the game (no run manager)
//   AURAFALL_SEED=N        replay the random seed that a launch logged ("Random seed N")
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "content/setup.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/frame_stats.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/render_system.hpp"
#include "engine/ui/ui_system.hpp"

namespace {

struct Options {
    long frames = -1;  // run until closed
    std::string screenshot;
    int scene = 0;
    bool showcase = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            o.frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || o.frames < 1) return false;
        } else if (a == "--screenshot" && i + 1 < argc) {
            o.screenshot = argv[++i];
        } else if (a == "--showcase") {
            o.showcase = true;
        } else if (a == "--scene" && i + 1 < argc) {
            char* end = nullptr;
            o.scene = static_cast<int>(std::strtol(argv[++i], &end, 10));
            if (!end || *end || o.scene < 0) return false;
        } else {
            return false;
        }
    }
    // A screenshot without a frame count is taken after a short warm-up.
    if (!o.screenshot.empty() && o.frames < 0) o.frames = 30;
    return true;
}

void Fail(const std::string& message) {
    engine::log::Error(message);
    std::fprintf(stderr, "aurafall: %s\n", message.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    Options opt;
    if (!ParseOptions(argc, argv, opt)) {
        std::fprintf(stderr, "usage: aurafall [--frames N] [--screenshot PATH] [--scene INDEX] [--showcase]\n");
        return 2;
    }
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Fail(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }

    // A second instance on the same data folder would write over this one's progress: it stops here,
    // before anything is written.
    std::string lockError;
    const auto dataLock = engine::platform::FolderLock::Acquire(engine::platform::DataDir(), &lockError);
    if (!dataLock) {
        Fail("The data folder " + engine::platform::DataDir().string() + " is in use by another Aurafall (" + lockError +
             "); exiting without touching it");
        SDL_Quit();
        return 3;
    }

    // Once, before anything draws: every launch fields its own enemies, deals its own cards.
    engine::Random::SeedForLaunch();

    int code = 0;
    {
        engine::World world;
        content::InstallModules(world, false);
        auto* render = world.Module<engine::RenderSystem>();
        auto* input = world.Module<engine::Input>();
        auto* ui = world.Module<engine::UISystem>();
        if (!render || !input) {
            Fail("No window could be opened (is there a display? set DISPLAY, or run the tests headless).");
            code = 1;
        } else {
            engine::platform::SetResolutionSetter(
                [render](const engine::platform::Resolution& r) { render->ApplyResolution(r); });
            engine::platform::SetDesktopSizeQuery([render] { return render->DesktopSize(); });
            input->SetWindowSize(render->ScreenSize());
            world.SetBuildList(content::BuildList());
            world.LoadScene(opt.showcase ? content::kShowcaseBuildIndex : 0);
            // The lobby's load makes the run manager; the scene asked for is entered before the lobby
            // runs a frame, so the lobby's character casts nothing on the way.
            if (opt.scene > 0) world.LoadScene(opt.scene);

            using Clock = std::chrono::steady_clock;
            auto last = Clock::now();
            engine::platform::FrameStats stats(opt.frames);
            bool running = true;
            for (long frame = 0; running && (opt.frames < 0 || frame < opt.frames); ++frame) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    if (e.type == SDL_QUIT ||
                        (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                        running = false;
                    } else if (!input->HandleSdlEvent(e) && ui) {
                        ui->HandleSdlEvent(e);  // the mouse wheel scrolls the UI
                    }
                }
                if (!running) break;

                auto now = Clock::now();
                stats.Add(std::chrono::duration<double>(now - last).count());
                // A stall (a dragged window, a debugger) must not turn into one giant step.
                float dt = std::min(std::chrono::duration<float>(now - last).count(), 0.1f);
                last = now;
                world.Frame(dt);
                // The game's own Quit button ends the loop as closing the window does.
                if (engine::platform::QuitRequested()) running = false;

                int fps = engine::Time::targetFrameRate();
                if (fps <= 0) fps = 60;  // no target: stay polite to the machine anyway
                auto due = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
                std::this_thread::sleep_until(due);
            }
            if (opt.frames > 0) engine::log::Info(stats.Summary(engine::platform::FrameStats::ProcessCpuSeconds()));
            if (!opt.screenshot.empty()) {
                if (render->SavePng(opt.screenshot)) engine::log::Info("Screenshot saved to " + opt.screenshot);
                else code = 1;
            }
            engine::platform::SetResolutionSetter(nullptr);
            engine::platform::SetDesktopSizeQuery(nullptr);
        }
    }
    SDL_Quit();
    return code;
}
