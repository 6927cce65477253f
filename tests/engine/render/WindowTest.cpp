/*
 * Checks how a window opens, how its events reach the engine, and whether the built-in shader
 * texts compile. The window tests push events into SDL's queue, and PumpEvents passes them on
 * through the AppEvents made from the engine. The shader test opens no window: it writes each text
 * to a temporary directory and goes by the exit status of an external validator.
 */
#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>
#include <vector>
#include <string>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/object/Engine.h"
#include "engine/object/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"

namespace pm {
namespace {

// Sets environment variables for one test and puts them back.
class EnvOverride {
public:
    // Copies the old value before unsetenv, since the pointer from getenv need not stay valid
    // after it.
    void Unset(const char* name) {
        const char* v = std::getenv(name);
        saved_.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
        unsetenv(name);
    }
    ~EnvOverride() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }

private:
    // An empty optional means the variable was not set, which differs from being set to an empty
    // string.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(Window, WithoutADisplayTheErrorSaysHowToRunHeadless) {
    // Declared before the headless window, so the variables stay unset until that window is gone.
    EnvOverride env;
    env.Unset("DISPLAY");
    env.Unset("WAYLAND_DISPLAY");
    env.Unset("SDL_VIDEODRIVER");
    try {
        Window window(WindowOptions{});
        FAIL() << "a window opened without a display";
    } catch (const WindowError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("No display"), std::string::npos) << what;
        EXPECT_NE(what.find("--headless"), std::string::npos) << what;
        EXPECT_NE(what.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << what;
    }
    // Headless needs no display.
    WindowOptions headless;
    headless.headless = true;
    Window window(headless);
    testing::PinGlDriverLibraries();
    EXPECT_EQ(window.Size(), glm::ivec2(1280, 720));
    EXPECT_TRUE(window.Headless());
}

// Queues a window event under this window's own ID; PumpEvents takes it from there.
void Push(Window& w, Uint8 windowEvent) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(w.Handle());
    e.window.event = windowEvent;
    SDL_PushEvent(&e);
}

TEST(Window, FocusAndMinimisingPauseTheAppAndClosingQuitsIt) {
    WindowOptions options;
    options.headless = true;
    Window window(options);
    testing::PinGlDriverLibraries();
    StepClock clock;
    Engine engine(clock);
    const AppEvents app = AppEventsFor(engine);
    int seen = 0;
    window.AddEventListener([&](const SDL_Event& e) { seen += e.type == SDL_WINDOWEVENT; });

    struct Step {
        Uint8 event;
        bool paused;
    };
    // MINIMIZED comes twice but RESTORED once, and the app must then run: pausing is a state, not
    // a count. The last FOCUS_GAINED finds it running and must leave it so.
    const Step steps[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                          {SDL_WINDOWEVENT_MINIMIZED, true},  {SDL_WINDOWEVENT_MINIMIZED, true},
                          {SDL_WINDOWEVENT_RESTORED, false},  {SDL_WINDOWEVENT_FOCUS_GAINED, false}};
    for (const Step& s : steps) {
        // Pumping first brings the driver's pending events into the queue, so that the flush
        // removes them too. Left there, one could change the pause state checked below.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // what the offscreen driver raised itself
        Push(window, s.event);
        EXPECT_TRUE(window.PumpEvents(app));
        EXPECT_EQ(engine.ApplicationPaused(), s.paused) << "after window event " << int(s.event);
    }
    // One for each of the six steps; the driver may add its own.
    EXPECT_GE(seen, 6);
    EXPECT_FALSE(engine.QuitRequested());
    Push(window, SDL_WINDOWEVENT_CLOSE);
    EXPECT_FALSE(window.PumpEvents(app));
    EXPECT_TRUE(engine.QuitRequested());
}

// Returns 0 when the validator accepts the file. Its output and errors go to the file's name plus
// ".log", which the failure message below prints.
int Validate(const std::filesystem::path& file) {
    const std::string cmd = std::string(PM_GLSLANG_VALIDATOR) + " " + file.string() + " > " + file.string() + ".log 2>&1";
    return std::system(cmd.c_str());
}

TEST(Shaders, BuiltInShadersCompileAsGlsl330CoreAndGlslEs300) {
    testing::TempDir dir;
    const std::shared_ptr<const Shader> shaders[] = {Shader::Standard(),   Shader::Unlit(),      Shader::SkyGradient(),
                                                     Shader::SkyCube(),    Shader::ScreenQuad(), Shader::ShadowDepth()};
    // Six shaders, four keyword sets, two dialects and two stages give 96 texts.
    const std::set<std::string> variants[] = {{}, {"SHADOWS"}, {"SKINNED"}, {"_EMISSION", "SHADOWS", "SKINNED"}};
    int n = 0;
    for (const auto& shader : shaders)
        for (const auto& keywords : variants)
            for (GlslDialect dialect : {GlslDialect::Core330, GlslDialect::Es300})
                for (ShaderStage stage : {ShaderStage::Vertex, ShaderStage::Fragment}) {
                    // The counter keeps names apart, as in 0.vert and 1.frag; the extension tells
                    // the validator the stage.
                    const auto file = dir / (std::to_string(n++) + (stage == ShaderStage::Vertex ? ".vert" : ".frag"));
                    std::ofstream(file) << shader->Text(stage, dialect, keywords);
                    EXPECT_EQ(Validate(file), 0) << shader->Name() << " " << file << ": "
                                                 << std::ifstream(file.string() + ".log").rdbuf();
                }
    // The check itself: text outside the shared subset is refused in the ES dialect.
    Shader desktopOnly("DesktopOnly", ShaderKind::Screen, "void main() { gl_Position = vec4(0.0); }",
                       "out vec4 c;\nvoid main() { c = vec4(gl_FragCoord.x * 1.0lf); }");
    // The lf suffix makes a double literal, which GLSL ES 3.00 lacks. A refusal here proves that
    // Validate can report failure.
    const auto bad = dir / "bad.frag";
    std::ofstream(bad) << desktopOnly.Text(ShaderStage::Fragment, GlslDialect::Es300);
    EXPECT_NE(Validate(bad), 0);
}

}  // namespace
}  // namespace pm
