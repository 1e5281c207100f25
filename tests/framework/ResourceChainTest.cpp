/*
 * Tests ResourceChain, which looks up strings, menus, bitmaps, icons and dialog templates across
 * an ordered list of modules. The fixture loads the test resource library as a data file, appends
 * the executable, then puts the library in front with AddFirst, so lookups try the library first.
 * The tests check that the first module holding a resource wins and that strings fall back across
 * languages. They also check which module a menu comes from, the contents of loaded images, and
 * that a dialog built from the Application's own chain takes its template from the library.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "framework/Application.h"
#include "framework/DeviceContext.h"
#include "framework/Dialog.h"
#include "framework/ResourceChain.h"
#include "resources/ResourceIds.h"

namespace {

const LANGID kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
const LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);

// The library in front of the executable, as the applet puts its resource library.
class ResourceChainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A library loaded with LOAD_LIBRARY_AS_DATAFILE is mapped only to read its resources.
        // None of its code runs.
        library = LoadLibraryExA("framework_test_resources.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(library, nullptr);
        chain.Add(GetModuleHandleA(nullptr));
        // Add appends and AddFirst prepends, so the search order is library, then executable.
        chain.AddFirst(library);
    }
    void TearDown() override {
        // The ASSERT in SetUp can leave library null, so it is freed only when it was loaded.
        if (library != nullptr) FreeLibrary(library);
    }
    HMODULE library = nullptr;
    fw::ResourceChain chain;
};

TEST_F(ResourceChainTest, FirstModuleThatHasTheStringWins) {
    struct Case {
        UINT id;
        const char* expected;
    };
    for (Case c : {Case{IDS_IN_BOTH, "from the library"}, Case{IDS_ONLY_EXECUTABLE, "only in the executable"},
                   Case{IDS_ONLY_LIBRARY, "only in the library"}, Case{IDS_SECOND_BLOCK, "second block"},
                   Case{IDS_MISSING, ""}, Case{9999, ""}}) {
        // Streaming the id names the failing case.
        EXPECT_EQ(chain.Text(c.id, kEnglish), c.expected) << c.id;
        EXPECT_EQ(chain.HasText(c.id, kEnglish), c.expected[0] != 0) << c.id;
    }
}

TEST_F(ResourceChainTest, StringsPerLanguage) {
    EXPECT_EQ(chain.Text(IDS_IN_BOTH, kGerman), "aus der Bibliothek");
    // The Austrian sublanguage finds the same German text.
    EXPECT_EQ(chain.Text(IDS_IN_BOTH, MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN_AUSTRIAN)), "aus der Bibliothek");
    // The executable has no German table, and the library's German block lacks
    // this id: the English text stands in, from whichever module has it.
    EXPECT_EQ(chain.Text(IDS_ONLY_LIBRARY, kGerman), "only in the library");
    EXPECT_EQ(chain.Text(IDS_ONLY_EXECUTABLE, kGerman), "only in the executable");
}

TEST_F(ResourceChainTest, MenuComesFromTheModuleThatHasIt) {
    // The menu exists only in the executable, so the lookup passes over the library.
    EXPECT_EQ(chain.FindModule(MAKEINTRESOURCEA(IDM_TRAY), reinterpret_cast<LPCSTR>(RT_MENU)),
              GetModuleHandleA(nullptr));
    fw::Menu menu = chain.MenuResource(IDM_TRAY);
    ASSERT_TRUE(menu);
    HMENU popup = GetSubMenu(menu.Get(), 0);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(GetMenuItemCount(popup), 2);
    EXPECT_EQ(GetMenuItemID(popup, 0), static_cast<UINT>(IDM_SHOW));
    EXPECT_EQ(GetMenuItemID(popup, 1), static_cast<UINT>(IDM_EXIT));
    // An unknown id gives a Menu that tests false.
    EXPECT_FALSE(chain.MenuResource(999));
}

TEST_F(ResourceChainTest, BitmapAndIconFromTheLibrary) {
    fw::Bitmap bitmap = chain.BitmapResource(IDB_PROBE);
    ASSERT_TRUE(bitmap);
    fw::BitmapSize size = fw::SizeOfBitmap(bitmap.Get());
    EXPECT_EQ(size.width, 2);
    EXPECT_EQ(size.height, 2);
    fw::MemoryDC dc;
    // The bitmap is selected into a memory DC so that GetPixel can read it. The ScopedSelect
    // undoes the selection when it goes out of scope.
    fw::ScopedSelect selected(dc.Get(), bitmap.Get());
    EXPECT_EQ(GetPixel(dc.Get(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc.Get(), 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc.Get(), 0, 1), RGB(0, 0, 255));

    // A 16×16 icon is asked for, and the width of its colour bitmap shows the size that was
    // loaded.
    fw::Icon icon = chain.IconResource(IDI_PROBE, 16, 16);
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon.Get(), &info));
    EXPECT_EQ(fw::SizeOfBitmap(info.hbmColor).width, 16);
    // GetIconInfo creates the two bitmaps it returns, and the caller must delete them.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    // A bitmap id does not name an icon, so the result tests false.
    EXPECT_FALSE(chain.IconResource(IDB_PROBE));
}

// Reads the edit control of the library's dialog and ends at once.
class LibraryDialog : public fw::Dialog {
public:
    explicit LibraryDialog(UINT id) : fw::Dialog(id) {}
    std::string caption;
    bool hasEdit = false;

protected:
    bool OnInitDialog() override {
        caption = Text();
        hasEdit = Item(IDC_PROBE_EDIT) != nullptr;
        // Ending during initialisation makes DoModal return without any user input.
        EndDialog(IDOK);
        return true;
    }
};

TEST_F(ResourceChainTest, DialogTemplateFromTheApplicationsChain) {
    fw::Application application;
    // fw::Resources() returns this application's chain, as the next line checks, so the dialog id
    // below is looked up with the library first.
    application.Resources().AddFirst(library);
    EXPECT_EQ(&fw::Resources(), &application.Resources());
    LibraryDialog dialog(IDD_PROBE);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.caption, "Library dialog");
    EXPECT_TRUE(dialog.hasEdit);

    LibraryDialog missing(999);
    // With no template found, DoModal returns -1.
    EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
