// What a screen reader finds in the window: each control as the system's accessibility interface
// (MSAA) presents it, with the role and the name it is read out by. The system builds that view
// of standard controls in the reading process from window messages alone, so reading the window
// from the process that made it sees what a screen reader sees.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/analyze_replay.h"
#include "app/presentation/controls.h"
#include "app/presentation/form_design.h"
#include "app/win32/designed_window.h"
#include "app/win32/tform1.h"
#include "platform/code_page.h"
#include "tests/support/recording_bytes.h"
#include "tests/support/temp_dir.h"

namespace zelvan::win32 {
namespace {

bool UnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

class RecordedExceptions final : public ExceptionBox {
  public:
    void show(std::u16string_view message) override { messages.emplace_back(message); }
    std::vector<std::u16string> messages;
};

struct ComRelease {
    void operator()(IUnknown* object) const { object->Release(); }
};
struct StringFree {
    void operator()(BSTR text) const { ::SysFreeString(text); }
};

// A control as a screen reader reads it.
struct Presented {
    long role = 0;
    std::u16string name;
    std::u16string value;
};

// Wine's accessibility tells only some classes of control apart (edit boxes among them) and
// presents the others, labels and buttons included, with the generic role of a client area;
// Windows gives each class its own role.
bool RoleMatches(long role, long expected) {
    return role == expected || (UnderWine() && role == ROLE_SYSTEM_CLIENT);
}

std::u16string Take(BSTR text) {
    const std::unique_ptr<OLECHAR, StringFree> owned(text);
    return text == nullptr ? std::u16string() : std::u16string(text, text + ::SysStringLen(text));
}

Presented Present(HWND window) {
    IAccessible* raw = nullptr;
    if (FAILED(::AccessibleObjectFromWindow(window, static_cast<DWORD>(OBJID_CLIENT),
                                            IID_IAccessible, reinterpret_cast<void**>(&raw))) ||
        raw == nullptr) {
        ADD_FAILURE() << "no accessible object";
        return {};
    }
    const std::unique_ptr<IAccessible, ComRelease> accessible(raw);
    VARIANT self;
    ::VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;

    Presented presented;
    VARIANT role;
    ::VariantInit(&role);
    if (SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4) {
        presented.role = role.lVal;
    }
    ::VariantClear(&role);
    BSTR text = nullptr;
    if (SUCCEEDED(accessible->get_accName(self, &text))) {
        presented.name = Take(text);
    }
    text = nullptr;
    if (SUCCEEDED(accessible->get_accValue(self, &text))) {
        presented.value = Take(text);
    }
    return presented;
}

class AccessibilityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (UnderWine() && ::GetEnvironmentVariableW(L"DISPLAY", nullptr, 0) == 0) {
            GTEST_SKIP() << "Wine has no display to open windows on; run inside xvfb-run -a";
        }
        ASSERT_TRUE(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
        form_ = std::make_unique<TForm1>(::GetModuleHandleW(nullptr), *codePage_, exceptions_);
        ::ShowWindow(form_->handle(), SW_SHOWNOACTIVATE);
    }
    void TearDown() override {
        if (form_ != nullptr) {
            form_.reset();
            ::CoUninitialize();
        }
    }

    HWND control(std::string_view name) const {
        const auto& controls = Form1Design().controls;
        for (std::size_t i = 0; i < controls.size(); ++i) {
            if (controls[i].name == name) {
                return ::GetDlgItem(form_->handle(), kFirstControlId + static_cast<int>(i));
            }
        }
        return nullptr;
    }

    std::unique_ptr<CodePage> codePage_ = ReadSystemCodePage();
    RecordedExceptions exceptions_;
    std::unique_ptr<TForm1> form_;
};

// The edit box has no text of its own to be known by (its text is its value): it is read by the
// label before it. Buttons are read by their captions and labels by their texts, the result
// lines as the last analysis left them.
TEST_F(AccessibilityTest, EveryControlIsReadOutByWhatItIs) {
    const auto expectPresented = [this](const std::u16string& path,
                                        const std::vector<std::u16string>& lines) {
        const struct {
            const char* control;
            Presented presented;
        } cases[] = {
            {"Label1", {ROLE_SYSTEM_STATICTEXT, u"Upload a rec file", u""}},
            {"Edit1", {ROLE_SYSTEM_TEXT, u"Upload a rec file", path}},
            {"Button1", {ROLE_SYSTEM_PUSHBUTTON, u"Select...", u""}},
            {"Button2", {ROLE_SYSTEM_PUSHBUTTON, u"ANALYZE", u""}},
            {"Label2", {ROLE_SYSTEM_STATICTEXT, lines[0], u""}},
            {"Label3", {ROLE_SYSTEM_STATICTEXT, lines[1], u""}},
            {"Label4", {ROLE_SYSTEM_STATICTEXT, lines[2], u""}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.control);
            const Presented shown = Present(control(c.control));
            EXPECT_PRED2(RoleMatches, shown.role, c.presented.role);
            EXPECT_EQ(shown.name, c.presented.name);
            EXPECT_EQ(shown.value, c.presented.value);
        }
        EXPECT_EQ(Present(form_->handle()).name, Form1Design().caption);
    };
    expectPresented(u"", {u"Level:", u"Time:", u"Points:"});

    testing::TempDir dir;
    testing::RecordingPlan plan;
    plan.events = {{0.5, 3}, {testing::TimeForHundredths(1549), 0}};
    const std::u16string path =
        testing::Utf16Path(dir.write("run.rec", testing::RecordingBytes(plan)));
    ::SetWindowTextW(control("Edit1"), std::wstring(path.begin(), path.end()).c_str());
    form_->Button2Click();
    const AnalysisReport report = AnalyzeReplay(path, *codePage_);
    ASSERT_EQ(report.levelLine, u"Level: QWQUU001.LEV");
    expectPresented(path, {report.levelLine, report.timeLine, report.pointsLine});
    EXPECT_TRUE(exceptions_.messages.empty());
}

}  // namespace
}  // namespace zelvan::win32
