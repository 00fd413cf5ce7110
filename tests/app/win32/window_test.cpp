// Drives the real ZelvanCup.exe from another process through the system's own calls, as a user's
// tools would see it: the window is found by its class and caption, the path set in its edit
// box, ANALYZE pressed and the labels read back. The messages that the system alone sends, with
// data in the receiving process (a drop, a change of pixels per inch), go to a main form made in
// this process.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/analyze_replay.h"
#include "app/presentation/form_design.h"
#include "app/presentation/layout.h"
#include "app/win32/tform1.h"
#include "platform/code_page.h"
#include "tests/app/presentation/escaped_level_names.h"
#include "tests/app/presentation/fake_controls.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/spy_code_page.h"
#include "tests/support/temp_dir.h"

namespace zelvan {
namespace {

// The ids the window gives its controls, in the design's order.
constexpr int kFirstControlId = 100;

std::wstring Wide(std::u16string_view text) {
    return {text.begin(), text.end()};
}

std::u16string Utf16(std::wstring_view text) {
    return {text.begin(), text.end()};
}

template <class Function>
Function SystemFunction(const wchar_t* module, const char* name) {
    const HMODULE handle = ::GetModuleHandleW(module);
    return handle == nullptr ? nullptr
                             : reinterpret_cast<Function>(
                                   reinterpret_cast<void*>(::GetProcAddress(handle, name)));
}

bool UnderWine() {
    return SystemFunction<void (*)()>(L"ntdll.dll", "wine_get_version") != nullptr;
}

// The build names the program by its host path; under Wine that is a Unix path.
std::wstring ProgramPath() {
    const std::string path = ZELVAN_CUP_EXE;
    if (!path.empty() && path.front() == '/') {
        using ToDos = wchar_t* (*)(const char*);
        if (const auto toDos = SystemFunction<ToDos>(L"kernel32.dll", "wine_get_dos_file_name")) {
            wchar_t* dos = toDos(path.c_str());
            std::wstring result = dos != nullptr ? dos : L"";
            ::HeapFree(::GetProcessHeap(), 0, dos);
            return result;
        }
    }
    return {path.begin(), path.end()};
}

// Asked of the window itself: for another process's edit box, GetWindowTextW does not ask.
std::u16string Text(HWND window) {
    const auto length = static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<std::size_t>(::SendMessageW(window, WM_GETTEXT,
                                                        static_cast<WPARAM>(text.size()),
                                                        reinterpret_cast<LPARAM>(text.data()))));
    return Utf16(text);
}

std::wstring ClassName(HWND window) {
    std::wstring name(256, L'\0');
    name.resize(static_cast<std::size_t>(::GetClassNameW(window, name.data(), 256)));
    for (wchar_t& c : name) {
        c = static_cast<wchar_t>(std::towlower(c));
    }
    return name;
}

Rect ClientBounds(HWND control) {
    RECT r = {};
    ::GetWindowRect(control, &r);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

Size ClientSize(HWND window) {
    RECT r = {};
    ::GetClientRect(window, &r);
    return {r.right, r.bottom};
}

int WindowDpi(HWND window) {
    using GetDpiForWindow = UINT(WINAPI*)(HWND);
    if (const auto get = SystemFunction<GetDpiForWindow>(L"user32.dll", "GetDpiForWindow")) {
        return static_cast<int>(get(window));
    }
    return USER_DEFAULT_SCREEN_DPI;
}

// The first top-level window of `process` with this class, or null.
HWND FindProcessWindow(DWORD process, const wchar_t* className) {
    HWND window = nullptr;
    while ((window = ::FindWindowExW(nullptr, window, className, nullptr)) != nullptr) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(window, &owner);
        if (owner == process) {
            return window;
        }
    }
    return nullptr;
}

// The main form's control that the design calls `name`, or null.
HWND ControlOf(HWND form, std::string_view name) {
    const auto& controls = Form1Design().controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].name == name) {
            return ::GetDlgItem(form, kFirstControlId + static_cast<int>(i));
        }
    }
    return nullptr;
}

// The main form's three lines: level, time, points.
std::vector<std::u16string> LinesOf(HWND form) {
    return {Text(ControlOf(form, "Label2")), Text(ControlOf(form, "Label3")),
            Text(ControlOf(form, "Label4"))};
}

// The control that has the keyboard focus in the thread that runs `window`.
HWND FocusOf(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    const DWORD thread = ::GetWindowThreadProcessId(window, nullptr);
    return ::GetGUIThreadInfo(thread, &info) != 0 ? info.hwndFocus : nullptr;
}

DWORD ButtonType(HWND button) {
    return static_cast<DWORD>(::GetWindowLongPtrW(button, GWL_STYLE)) & BS_TYPEMASK;
}

// Key strokes and clicks go through the program's own message loop, as the user's arrive.
void PostKey(HWND window, WPARAM key) {
    ::PostMessageW(window, WM_KEYDOWN, key, 1);
    ::PostMessageW(window, WM_KEYUP, key, 1 | (1U << 30U) | (1U << 31U));
}

void PostClick(HWND window) {
    ::PostMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    ::PostMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// Waits up to half a minute for `done`; whether it came.
template <class Condition>
bool WaitFor(Condition done) {
    for (int waited = 0; waited < 30000; waited += 50) {
        if (done()) {
            return true;
        }
        ::Sleep(50);
    }
    return done();
}

// ZelvanCup.exe started with `arguments`, until its main window is closed.
class RunningWindow {
  public:
    explicit RunningWindow(const std::wstring& arguments) {
        std::wstring commandLine = L"\"" + ProgramPath() + L"\" " + arguments;
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        if (::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                             nullptr, &startup, &process_) == 0) {
            ADD_FAILURE() << "cannot start " << std::string(commandLine.begin(), commandLine.end());
            return;
        }
        // The window shows once start-up, a given path's analysis included, is done.
        for (int waited = 0; waited < 60000 && form_ == nullptr; waited += 50) {
            const HWND found = FindProcessWindow(process_.dwProcessId, L"TForm1");
            if (found != nullptr && ::IsWindowVisible(found) != 0) {
                form_ = found;
            } else {
                ::Sleep(50);
            }
        }
        EXPECT_NE(form_, nullptr) << "no visible main window within a minute";
    }

    ~RunningWindow() {
        if (process_.hProcess == nullptr) {
            return;
        }
        if (!closed_) {
            ::TerminateProcess(process_.hProcess, 1);
        }
        ::CloseHandle(process_.hThread);
        ::CloseHandle(process_.hProcess);
    }
    RunningWindow(const RunningWindow&) = delete;
    RunningWindow& operator=(const RunningWindow&) = delete;

    HWND form() const { return form_; }
    DWORD processId() const { return process_.dwProcessId; }

    HWND control(std::string_view name) const { return ControlOf(form_, name); }
    std::vector<std::u16string> lines() const { return LinesOf(form_); }

    void press(const char* button) const { ::SendMessageW(control(button), BM_CLICK, 0, 0); }

    // Closes the main window as a user would; the process's exit code.
    DWORD close() {
        ::PostMessageW(form_, WM_CLOSE, 0, 0);
        if (::WaitForSingleObject(process_.hProcess, 30000) != WAIT_OBJECT_0) {
            ADD_FAILURE() << "still running 30 seconds after its window was closed";
            return STILL_ACTIVE;
        }
        closed_ = true;
        DWORD code = STILL_ACTIVE;
        ::GetExitCodeProcess(process_.hProcess, &code);
        return code;
    }

  private:
    PROCESS_INFORMATION process_ = {};
    HWND form_ = nullptr;
    bool closed_ = false;
};

// Every control where the design puts it at `dpi`, with its class and text.
void ExpectDesignedControls(const RunningWindow& app, int dpi) {
    const FormDesign& design = Form1Design();
    const struct {
        ControlKind kind;
        const wchar_t* className;
    } classes[] = {{ControlKind::label, L"static"},
                   {ControlKind::edit, L"edit"},
                   {ControlKind::button, L"button"}};
    for (const ControlDesign& c : design.controls) {
        SCOPED_TRACE(std::string(c.name));
        const HWND control = app.control(c.name);
        ASSERT_NE(control, nullptr);
        for (const auto& k : classes) {
            if (k.kind == c.kind) {
                EXPECT_EQ(ClassName(control), k.className);
            }
        }
        EXPECT_EQ(Text(control), c.caption);
        const Rect designed = ScaledForDpi(c.bounds, dpi);
        const Rect shown = ClientBounds(control);
        if (c.kind == ControlKind::label) {
            // Sized to the text in whatever font the system matched, from the designed corner.
            EXPECT_EQ(shown.left, designed.left);
            EXPECT_EQ(shown.top, designed.top);
            EXPECT_GT(shown.width, 0);
            EXPECT_GT(shown.height, 0);
        } else {
            EXPECT_EQ(shown, designed);
        }
        if (c.kind == ControlKind::button) {
            const auto buttonStyle = static_cast<DWORD>(::GetWindowLongPtrW(control, GWL_STYLE));
            EXPECT_EQ(buttonStyle & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
        }
    }
}

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (UnderWine() && ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) {
            GTEST_SKIP() << "Wine has no display to open windows on; run inside xvfb-run -a";
        }
        // Sizes of the other process's windows in real pixels, whatever this one's scaling.
        using SetAwareness = BOOL(WINAPI*)(HANDLE);
        if (const auto set =
                SystemFunction<SetAwareness>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
            set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));  // per monitor, version 2
        }
    }

    std::u16string writeScoringRun() const { return writeRun("scoring run.rec"); }

    // A run on `level` that finished after `hundredths`.
    std::u16string writeRun(const std::string& name, const std::string& level = "QWQUU001.LEV",
                            std::uint32_t hundredths = 1549) const {
        testing::RecordingPlan plan;
        plan.levelName = level;
        plan.frameCount = 3;
        plan.events = {{0.5, 3}, {testing::TimeForHundredths(hundredths), 0}};
        return testing::Utf16Path(dir.write(name, testing::RecordingBytes(plan)));
    }

    static std::vector<std::u16string> analysed(const std::u16string& path) {
        const AnalysisReport report = AnalyzeReplay(path, *ReadSystemCodePage());
        return {report.levelLine, report.timeLine, report.pointsLine};
    }

    // The main form made in this process as the program makes it, not shown.
    std::unique_ptr<win32::TForm1> formInThisProcess() {
        return std::make_unique<win32::TForm1>(::GetModuleHandleW(nullptr), codePage, exceptions);
    }

    testing::TempDir dir;
    Utf8CodePage codePage;
    testing::FakeExceptionBox exceptions;
};

std::vector<std::u16string> StartLines() {
    return {u"Level:", u"Time:", u"Points:"};
}

TEST_F(WindowTest, StartsWithTheDesignedWindowAndAHiddenSecondForm) {
    RunningWindow app(L"");
    ASSERT_NE(app.form(), nullptr);
    const FormDesign& design = Form1Design();
    const int dpi = WindowDpi(app.form());
    // A run on a high-density screen says so, lest it pass at 96 without scaling anything.
    wchar_t expected[16] = {};
    if (::GetEnvironmentVariableW(L"ZELVAN_EXPECTED_DPI", expected, 16) > 0) {
        EXPECT_EQ(dpi, std::stoi(expected));
    }

    EXPECT_EQ(Text(app.form()), design.caption);
    EXPECT_EQ(ClientSize(app.form()), ScaledForDpi(design.client, dpi));
    const auto style = static_cast<DWORD>(::GetWindowLongPtrW(app.form(), GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(app.form(), GWL_EXSTYLE));
    EXPECT_EQ(style & WS_OVERLAPPEDWINDOW, static_cast<DWORD>(WS_OVERLAPPEDWINDOW));
    EXPECT_NE(exStyle & WS_EX_APPWINDOW, 0U);

    ExpectDesignedControls(app, dpi);

    const HWND edit = app.control("Edit1");
    const HWND select = app.control("Button1");
    const HWND analyze = app.control("Button2");
    EXPECT_EQ(::GetNextDlgTabItem(app.form(), edit, FALSE), select);
    EXPECT_EQ(::GetNextDlgTabItem(app.form(), select, FALSE), analyze);
    EXPECT_EQ(::GetNextDlgTabItem(app.form(), analyze, FALSE), edit);

    const HWND form2 = FindProcessWindow(app.processId(), L"TForm2");
    ASSERT_NE(form2, nullptr);
    EXPECT_EQ(Text(form2), Form2Design().caption);
    EXPECT_EQ(ClientSize(form2), ScaledForDpi(Form2Design().client, WindowDpi(form2)));
    EXPECT_EQ(::IsWindowVisible(form2), FALSE);

    EXPECT_EQ(app.close(), 0U);
}

TEST_F(WindowTest, AnalyzeShowsTheRecordingsLinesAndTheWindowGoesOn) {
    const std::u16string path = writeScoringRun();
    RunningWindow app(L"");
    ASSERT_NE(app.form(), nullptr);
    EXPECT_EQ(app.lines(), StartLines());

    ::SendMessageW(app.control("Edit1"), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(Wide(path).c_str()));
    app.press("Button2");
    const std::vector<std::u16string> lines = app.lines();
    EXPECT_EQ(lines, analysed(path));
    EXPECT_EQ(lines[0], u"Level: QWQUU001.LEV");
    EXPECT_EQ(lines[1], u"Time:      0:15,49");
    EXPECT_EQ(lines[2].rfind(u"Points: ", 0), 0U);
    EXPECT_EQ(lines[2].find(u"ERROR"), std::u16string::npos);
    EXPECT_EQ(Text(app.control("Edit1")), path);

    ::SendMessageW(app.control("Edit1"), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
    app.press("Button2");
    EXPECT_EQ(app.lines(), std::vector<std::u16string>({u"Level: ", u"Time: ", u"Points: "}));

    // Wider by 100 design pixels: the edit box and ANALYZE stretch, "Select..." follows.
    const int dpi = WindowDpi(app.form());
    const Rect edit = ClientBounds(app.control("Edit1"));
    const Rect select = ClientBounds(app.control("Button1"));
    const Rect analyze = ClientBounds(app.control("Button2"));
    RECT outer = {};
    ::GetWindowRect(app.form(), &outer);
    const int wider = ScaledForDpi(100, dpi);
    ::SetWindowPos(app.form(), nullptr, 0, 0, outer.right - outer.left + wider,
                   outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(ClientBounds(app.control("Edit1")),
              (Rect{edit.left, edit.top, edit.width + wider, edit.height}));
    EXPECT_EQ(ClientBounds(app.control("Button1")),
              (Rect{select.left + wider, select.top, select.width, select.height}));
    EXPECT_EQ(ClientBounds(app.control("Button2")),
              (Rect{analyze.left, analyze.top, analyze.width + wider, analyze.height}));

    DWORD_PTR answer = 0;
    EXPECT_NE(::SendMessageTimeoutW(app.form(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer), 0)
        << "the window no longer answers";
    EXPECT_EQ(app.close(), 0U);
}

// The system's file-open dialog of `process`, once it shows; null after a minute.
HWND WaitForOpenDialog(DWORD process) {
    for (int waited = 0; waited < 60000; waited += 50) {
        const HWND dialog = FindProcessWindow(process, L"#32770");
        if (dialog != nullptr && ::IsWindowVisible(dialog) != 0) {
            return dialog;
        }
        ::Sleep(50);
    }
    return nullptr;
}

// The dialog's file name box: its one visible edit box that takes text.
HWND FileNameBox(HWND dialog) {
    struct Search {
        HWND found = nullptr;
    } search;
    ::EnumChildWindows(
        dialog,
        [](HWND child, LPARAM data) -> BOOL {
            const auto style = static_cast<DWORD>(::GetWindowLongPtrW(child, GWL_STYLE));
            if (ClassName(child) == L"edit" && ::IsWindowVisible(child) != 0 &&
                (style & ES_READONLY) == 0) {
                reinterpret_cast<Search*>(data)->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Waits until the dialog is gone and the click that ran it has returned: a message sent to the
// form is only answered once its thread is back in its own loop.
void WaitUntilClosed(HWND dialog, HWND form) {
    for (int waited = 0; waited < 30000 && ::IsWindow(dialog) != 0; waited += 50) {
        ::Sleep(50);
    }
    EXPECT_EQ(::IsWindow(dialog), FALSE) << "the dialog did not close";
    DWORD_PTR answer = 0;
    ::SendMessageTimeoutW(form, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
}

TEST_F(WindowTest, SelectPutsThePickedFileIntoTheEditBoxAndACancelChangesNothing) {
    const std::u16string path = writeScoringRun();
    RunningWindow app(L"");
    ASSERT_NE(app.form(), nullptr);
    const HWND edit = app.control("Edit1");
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed.rec"));

    // Posted: the dialog runs modally inside the click.
    ::PostMessageW(app.control("Button1"), BM_CLICK, 0, 0);
    HWND dialog = WaitForOpenDialog(app.processId());
    ASSERT_NE(dialog, nullptr);
    const HWND fileName = FileNameBox(dialog);
    ASSERT_NE(fileName, nullptr);
    ::SendMessageW(fileName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(path).c_str()));
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDOK)));
    WaitUntilClosed(dialog, app.form());
    EXPECT_EQ(Text(edit), path);
    EXPECT_EQ(app.lines(), StartLines());

    // The next run starts from the file picked; cancelling it leaves the edit box alone.
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"typed again.rec"));
    ::PostMessageW(app.control("Button1"), BM_CLICK, 0, 0);
    dialog = WaitForOpenDialog(app.processId());
    ASSERT_NE(dialog, nullptr);
    const std::u16string shown = Text(FileNameBox(dialog));
    EXPECT_NE(shown.find(u"scoring run.rec"), std::u16string::npos) << "starts from the last pick";
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
    WaitUntilClosed(dialog, app.form());
    EXPECT_EQ(Text(edit), u"typed again.rec");
    EXPECT_EQ(app.lines(), StartLines());
    EXPECT_EQ(app.close(), 0U);
}

// As in the system's dialogs, a focused push button is the default one while it has the focus,
// and Enter presses it as Space does.
TEST_F(WindowTest, EnterPressesTheFocusedButton) {
    const std::u16string slow = writeRun("slow.rec", "QWQUU001.LEV", 2001);
    const std::u16string scoring = writeScoringRun();
    RunningWindow app(L"");
    ASSERT_NE(app.form(), nullptr);
    const HWND edit = app.control("Edit1");
    const HWND select = app.control("Button1");
    const HWND analyze = app.control("Button2");

    // A click on ANALYZE leaves the focus there.
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(slow).c_str()));
    PostClick(analyze);
    ASSERT_TRUE(WaitFor([&] { return app.lines() == analysed(slow); }));
    EXPECT_EQ(FocusOf(app.form()), analyze);
    EXPECT_EQ(ButtonType(analyze), static_cast<DWORD>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(ButtonType(select), static_cast<DWORD>(BS_PUSHBUTTON));

    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(scoring).c_str()));
    PostKey(analyze, VK_RETURN);
    EXPECT_TRUE(WaitFor([&] { return app.lines() == analysed(scoring); })) << "Enter on ANALYZE";

    // Tab goes round to the edit box and on to Select..., where Enter opens the dialog.
    PostKey(analyze, VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(app.form()) == edit; }));
    EXPECT_EQ(ButtonType(analyze), static_cast<DWORD>(BS_PUSHBUTTON));
    PostKey(edit, VK_TAB);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(app.form()) == select; }));
    EXPECT_EQ(ButtonType(select), static_cast<DWORD>(BS_DEFPUSHBUTTON));
    PostKey(select, VK_RETURN);
    const HWND dialog = WaitForOpenDialog(app.processId());
    ASSERT_NE(dialog, nullptr) << "Enter on Select...";
    ::PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(::GetDlgItem(dialog, IDCANCEL)));
    WaitUntilClosed(dialog, app.form());
    EXPECT_EQ(app.lines(), analysed(scoring));
    EXPECT_EQ(app.close(), 0U);
}

// With the focus in the edit box no button is the default, also after one had the focus.
TEST_F(WindowTest, EnterAndEscapeInTheEditBoxStartNothing) {
    const std::u16string slow = writeRun("slow.rec", "QWQUU001.LEV", 2001);
    const std::u16string path = writeScoringRun();
    RunningWindow app(L"");
    ASSERT_NE(app.form(), nullptr);
    const HWND edit = app.control("Edit1");
    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(slow).c_str()));
    PostClick(app.control("Button2"));
    ASSERT_TRUE(WaitFor([&] { return app.lines() == analysed(slow); }));
    PostClick(edit);
    ASSERT_TRUE(WaitFor([&] { return FocusOf(app.form()) == edit; }));
    EXPECT_EQ(ButtonType(app.control("Button1")), static_cast<DWORD>(BS_PUSHBUTTON));
    EXPECT_EQ(ButtonType(app.control("Button2")), static_cast<DWORD>(BS_PUSHBUTTON));

    ::SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Wide(path).c_str()));
    for (const WPARAM key : {WPARAM{VK_RETURN}, WPARAM{VK_ESCAPE}}) {
        PostKey(edit, key);
    }
    ::Sleep(1000);
    EXPECT_EQ(app.lines(), analysed(slow));
    EXPECT_EQ(Text(edit), path);
    EXPECT_NE(::IsWindowVisible(app.form()), FALSE);

    app.press("Button2");  // the keys are gone and the button still works
    EXPECT_EQ(app.lines(), analysed(path));
    EXPECT_EQ(app.close(), 0U);
}

TEST_F(WindowTest, ALonePathOnTheCommandLineIsShownAnalysedAtStart) {
    const std::u16string path = writeScoringRun();
    const std::wstring quoted = L"\"" + Wide(path) + L"\"";
    const struct {
        const char* what;
        std::wstring arguments;
        std::u16string editText;
        std::vector<std::u16string> lines;
    } cases[] = {
        {"one path", quoted, path, analysed(path)},
        {"two paths", quoted + L" " + quoted, u"", StartLines()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RunningWindow app(c.arguments);
        ASSERT_NE(app.form(), nullptr);
        EXPECT_EQ(Text(app.control("Edit1")), c.editText);
        EXPECT_EQ(app.lines(), c.lines);
        EXPECT_EQ(app.close(), 0U);
    }
}

// "b.rec." beside "b.rec": a plain Windows path trims the dot and reads "b.rec" instead. Typed
// or given at start, "b.rec." shows its own lines, the wrong level here.
TEST_F(WindowTest, ANameWindowsWouldTrimShowsItsOwnLines) {
    writeScoringRun();
    testing::RecordingPlan plan;
    plan.levelName = "QWQUU002.LEV";
    plan.events = {{testing::TimeForHundredths(1549), 0}};
    const std::u16string trimmed = testing::Utf16Path(dir.path() / u"scoring run.rec.");
    dir.write("scoring run.rec.", testing::RecordingBytes(plan));
    const std::vector<std::u16string> own = {u"Level: QWQUU002.LEV", u"Time:      0:15,49",
                                             u"Points: ERROR: WRONG LEVEL! NO POINTS!"};

    RunningWindow started(L"\"" + Wide(trimmed) + L"\"");
    ASSERT_NE(started.form(), nullptr);
    EXPECT_EQ(started.lines(), own);
    EXPECT_EQ(started.close(), 0U);

    RunningWindow typed(L"");
    ASSERT_NE(typed.form(), nullptr);
    ::SendMessageW(typed.control("Edit1"), WM_SETTEXT, 0,
                   reinterpret_cast<LPARAM>(Wide(trimmed).c_str()));
    typed.press("Button2");
    EXPECT_EQ(typed.lines(), own);
    EXPECT_EQ(typed.close(), 0U);
}

// What a file manager hands the window it drops on: moveable memory that holds a DROPFILES
// header, then each path in UTF-16 ending in a zero, and one more zero after the last.
HGLOBAL DropOf(const std::vector<std::wstring>& files) {
    std::wstring list;
    for (const std::wstring& file : files) {
        list += file;
        list += L'\0';
    }
    list += L'\0';
    const std::size_t size = sizeof(DROPFILES) + list.size() * sizeof(wchar_t);
    const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::copy(list.begin(), list.end(), reinterpret_cast<wchar_t*>(header + 1));
    ::GlobalUnlock(memory);
    return memory;
}

// On a drop the form reads every path, opens the first as it is (into the edit box, analysed)
// and hands the drop's memory back. (The system drops one file at least.)
TEST_F(WindowTest, ADroppedFileIsOpenedAnalysed) {
    const auto form = formInThisProcess();
    const HWND edit = ControlOf(form->handle(), "Edit1");
    const auto exStyle = static_cast<DWORD>(::GetWindowLongPtrW(form->handle(), GWL_EXSTYLE));
    EXPECT_NE(exStyle & WS_EX_ACCEPTFILES, 0U) << "file managers drop only on windows that say so";
    const std::u16string scoring = writeScoringRun();
    const std::u16string named = writeRun("z\xC3\xA1vod \xF0\x9F\x90\xA2.rec");
    const std::u16string slow = writeRun("slow.rec", "QWQUU001.LEV", 2001);
    const struct {
        const char* what;
        std::vector<std::u16string> files;
    } cases[] = {
        {"one file", {scoring}},
        {"several files: the first", {slow, scoring}},
        {"a name beyond ASCII, as UTF-16", {named}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetWindowTextW(edit, L"typed.rec");
        std::vector<std::wstring> files;
        for (const std::u16string& file : c.files) {
            files.push_back(Wide(file));
        }
        const HGLOBAL drop = DropOf(files);
        EXPECT_EQ(::SendMessageW(form->handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0),
                  0);
        EXPECT_EQ(Text(edit), c.files.front());
        EXPECT_EQ(LinesOf(form->handle()), analysed(c.files.front()));
        EXPECT_EQ(::GlobalFlags(drop), static_cast<UINT>(GMEM_INVALID_HANDLE))
            << "the drop's memory is still held";
    }
    EXPECT_TRUE(exceptions.shown.empty());
}

// The analysis takes no messages while it runs, so each line is painted as it is written: when
// the Time line is being made, the Level line waits for no painting; and the wait cursor is up
// until the analysis ends.
TEST_F(WindowTest, AnalyzeShowsTheWaitCursorAndEachLineAsSoonAsItIsFinal) {
    testing::SpyCodePage spy;
    const auto form = std::make_unique<win32::TForm1>(::GetModuleHandleW(nullptr), spy, exceptions);
    const HWND window = form->handle();
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    ::UpdateWindow(window);
    ::SetWindowTextW(ControlOf(window, "Edit1"), Wide(writeScoringRun()).c_str());
    const HCURSOR before = ::GetCursor();
    int looked = 0;
    spy.callWhenWidening("Time: ", [&] {
        ++looked;
        EXPECT_EQ(::GetCursor(), ::LoadCursorW(nullptr, IDC_WAIT));
        EXPECT_EQ(Text(ControlOf(window, "Label2")), u"Level: QWQUU001.LEV");
        EXPECT_EQ(::GetUpdateRect(ControlOf(window, "Label2"), nullptr, FALSE), FALSE)
            << "the Level line waits to be painted";
        EXPECT_EQ(::GetUpdateRect(window, nullptr, FALSE), FALSE) << "the form waits to be painted";
        EXPECT_EQ(Text(ControlOf(window, "Label3")), u"Time:");
    });

    form->Button2Click();

    EXPECT_EQ(looked, 1);
    EXPECT_EQ(::GetCursor(), before);
    EXPECT_EQ(LinesOf(window)[1], u"Time:      0:15,49");
    EXPECT_TRUE(exceptions.shown.empty());
}

// How wide and tall a text is in a control's own font, on one line.
SIZE OneLineExtent(HWND control, const std::u16string& text) {
    const std::wstring wide = Wide(text);
    const HDC dc = ::GetDC(control);
    const auto font = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = ::SelectObject(dc, font);
    RECT needed = {};
    ::DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &needed,
                DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
    ::SelectObject(dc, previous);
    ::ReleaseDC(control, dc);
    return {needed.right, needed.bottom};
}

// Each result line is shown whole in its label, on one line above the next, whatever the
// level name holds and however long the line, at every screen's pixels per inch. A name's
// controls show as the batch writes them (the form widens names as UTF-8 here, so that every
// character can come from one); a line that outgrows the window, in a wider font than the
// design's, widens it rather than being cut.
TEST_F(WindowTest, EveryResultLineIsShownWholeOnOneLine) {
    const auto form = formInThisProcess();
    const HWND window = form->handle();
    ::ShowWindow(window, SW_SHOWNOACTIVATE);
    struct Case {
        std::string what;
        std::u16string path;
        std::u16string level;
    };
    std::vector<Case> cases = {
        {"too slow, the longest Points line", writeRun("slow.rec", "QWQUU001.LEV", 2001),
         u"Level: QWQUU001.LEV"},
        {"a wide level name", writeRun("wide.rec", "WWWWWWWWWWWW"), u"Level: WWWWWWWWWWWW"},
    };
    for (const testing::EscapedLevelName& name : testing::kEscapedLevelNames) {
        const std::string file = "named " + std::to_string(cases.size()) + ".rec";
        cases.push_back({name.what, writeRun(file, name.level), name.shown});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ::SetWindowTextW(ControlOf(window, "Edit1"), Wide(c.path).c_str());
        form->Button2Click();
        const AnalysisReport report = AnalyzeReplay(c.path, codePage);
        EXPECT_EQ(LinesOf(window),
                  std::vector<std::u16string>({c.level, report.timeLine, report.pointsLine}));

        const Size client = ClientSize(window);
        int below = 0;
        for (const char* name : {"Label2", "Label3", "Label4"}) {
            SCOPED_TRACE(name);
            const HWND label = ControlOf(window, name);
            const SIZE needed = OneLineExtent(label, Text(label));
            const Rect shown = ClientBounds(label);
            EXPECT_GE(shown.width, needed.cx);
            EXPECT_EQ(shown.height, needed.cy) << "one line";
            EXPECT_LE(shown.left + shown.width, client.width) << "cut by the window's edge";
            EXPECT_GE(shown.top, below) << "on the line above";
            below = shown.top + shown.height;
        }
    }
    EXPECT_TRUE(exceptions.shown.empty());
}

// The system tells a window that moved to a screen of another density its new pixels per inch
// and where it should go. The form takes that rectangle and redoes font, controls and labels at
// the new density; moving back undoes it all.
TEST_F(WindowTest, ADpiChangeRescalesTheControlsAndMovesTheWindowWhereTheSystemSays) {
    const auto form = formInThisProcess();
    const HWND window = form->handle();
    const FormDesign& design = Form1Design();
    const int from = WindowDpi(window);
    const int to = from * 3 / 2;

    RECT start = {};
    ::GetWindowRect(window, &start);
    std::vector<Rect> startBounds;
    for (const ControlDesign& c : design.controls) {
        startBounds.push_back(ClientBounds(ControlOf(window, c.name)));
    }

    const auto fontHeight = [](HWND control) {
        LOGFONTW font = {};
        const auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
        return ::GetObjectW(handle, sizeof font, &font) == static_cast<int>(sizeof font)
                   ? font.lfHeight
                   : 0;
    };
    const auto changeDpi = [window](int dpi, RECT suggested) {
        ::SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                       reinterpret_cast<LPARAM>(&suggested));
        RECT now = {};
        ::GetWindowRect(window, &now);
        EXPECT_TRUE(::EqualRect(&now, &suggested) != 0)
            << "at " << now.left << "," << now.top << " to " << now.right << "," << now.bottom;
    };

    // Another place and about the size the new density asks for; the system decides both.
    const RECT suggested = {start.left + 40, start.top + 30,
                            start.left + 40 + (start.right - start.left) * to / from,
                            start.top + 30 + (start.bottom - start.top) * to / from};
    changeDpi(to, suggested);
    const Size client = ClientSize(window);
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
        const ControlDesign& c = design.controls[i];
        SCOPED_TRACE(std::string(c.name));
        const HWND shown = ControlOf(window, c.name);
        EXPECT_EQ(fontHeight(shown), ScaledForDpi(design.font.height, to));
        const Rect placed = Anchored(ScaledForDpi(c.bounds, to), c.anchors,
                                     ScaledForDpi(design.client, to), client);
        const Rect bounds = ClientBounds(shown);
        if (c.kind == ControlKind::label) {
            // Sized again to its text, in the larger font.
            EXPECT_EQ(bounds.left, placed.left);
            EXPECT_EQ(bounds.top, placed.top);
            EXPECT_GT(bounds.height, startBounds[i].height);
        } else {
            EXPECT_EQ(bounds, placed);
        }
    }

    changeDpi(from, start);
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
        SCOPED_TRACE(std::string(design.controls[i].name));
        EXPECT_EQ(ClientBounds(ControlOf(window, design.controls[i].name)), startBounds[i]);
        EXPECT_EQ(fontHeight(ControlOf(window, design.controls[i].name)),
                  ScaledForDpi(design.font.height, from));
    }
    EXPECT_TRUE(exceptions.shown.empty());
}

}  // namespace
}  // namespace zelvan
