// The target and the working directory as DOSBox finds them, on a host
// held in memory: a POSIX one, and a Windows one whose names match in any
// case and whose paths have drive letters.
#include "dosbox/dos_target.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "host/memory/memory_host.h"
#include "host/text.h"

namespace mklaunch {
namespace {

// C: is the folder dos below root; the run is in its MENU, and ART below
// it holds LOGO.ANS.
class DosTarget : public ::testing::Test {
protected:
    void set_up(HostSystem system, const std::string& root, const char* typed_dos) {
        memory_host::reset(system);
        dos_ = root + "dos";
        memory_host::add_folder(dos_ + "/MENU");
        memory_host::add_file(dos_ + "/ART/LOGO.ANS", "art");
        memory_host::set_working_folder(dos_ + "/MENU", dos_ + "/MENU");
        ASSERT_TRUE(drives_.mount('c', typed_dos, {})) << drives_.drive('c')->reason;
        ASSERT_TRUE(locate_working_directory(drives_, here_, problem_)) << problem_.text();
    }

    // The DOS path of a host file, or the refusal.
    std::string dos_path(const char* file) {
        Text dos;
        if (!dos_path_of(drives_, file, dos, problem_)) return problem_.text();
        return dos.text();
    }

    // What the check of a typed DOS path says: "" when it takes it as it
    // is, else the refusal or the warning.
    std::string typed(const char* path) {
        Text warning;
        if (!check_typed_path(drives_, here_, path, problem_, warning)) return problem_.text();
        return warning.text();
    }

    std::string dos_;
    DosboxDrives drives_;
    DosPlace here_;
    Text problem_;
};

TEST_F(DosTarget, FindsAFileAsDosboxShowsItOnPosix) {
    set_up(HostSystem::kLinux, "/home/ann/", "/home/ann/dos");
    EXPECT_EQ(here_.drive, 'C');
    EXPECT_STREQ(here_.path.text(), "MENU");
    // A link inside the mount is followed as DOSBox follows it, under its
    // own name; one that leads out of every mount is resolved.
    memory_host::add_folder("/srv/pics");
    memory_host::add_file("/srv/pics/CAT.PCX", "cat");
    memory_host::add_link(dos_ + "/PICS", "/srv/pics");
    memory_host::add_link("/home/ann/LOGO.ANS", dos_ + "/ART/LOGO.ANS");
    const std::pair<const char*, std::string> cases[] = {
        {"../ART/LOGO.ANS", "C:\\ART\\LOGO.ANS"},
        {"/home/ann/dos/PICS/CAT.PCX", "C:\\PICS\\CAT.PCX"},
        {"/home/ann/LOGO.ANS", "C:\\ART\\LOGO.ANS"},
        {"../NEW/NOT.YET", "C:\\NEW\\NOT.YET"},
        {"/srv/pics/CAT.PCX", "/srv/pics/CAT.PCX is outside every mounted folder"},
        {"../ART", "../ART is a folder; -f names a file"},
        // Names match byte for byte: this is no ART.
        {"../art/LOGO.ANS", "C:\\art\\LOGO.ANS"},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(dos_path(file), expected);
    }
}

TEST_F(DosTarget, ChecksATypedPathAgainstTheFolders) {
    set_up(HostSystem::kLinux, "/home/ann/", "/home/ann/dos");
    memory_host::add_file(dos_ + "/ART/logo.ans", "other");
    memory_host::add_file(dos_ + "/ART/collection.ans", "long");
    memory_host::add_file(dos_ + "/ART/COLLEC~1.ANS", "short");
    memory_host::add_file(dos_ + "/ART/MY~1.TXT", "short");
    const std::pair<const char*, std::string> cases[] = {
        {"C:\\ART\\CAT.PCX", ""},
        // DOSBox may give "collection.ans" the short name COLLEC~1.ANS and
        // open it for that name, whatever file of that name is there.
        {"C:\\ART\\COLLEC~1.ANS",
         "'COLLEC~1.ANS' is of the form DOSBox makes up for a long name, and 'collection.ans' in "
         "/home/ann/dos/ART could be given it, so DOSBox may open that one for it; rename one of "
         "them"},
        {"C:\\ART\\COLLEC~2.ANS",
         "'COLLEC~2.ANS' is of the form DOSBox makes up for a long name, and 'collection.ans' in "
         "/home/ann/dos/ART could be given it, so DOSBox may open that one for it; rename one of "
         "them"},
        {"C:\\ART\\COLLEC~1.TXT", ""},
        {"C:\\ART\\MY~1.TXT", ""},
        {"..\\ART\\LOGO.ANS",
         "'LOGO.ANS' and 'logo.ans' in /home/ann/dos/ART differ only in case, and DOSBox "
         "would open one of them for both; rename one"},
        {"C:\\NONE\\X.ANS",
         "warning: C:\\ has no folder 'NONE' (looked for in /home/ann/dos); the script is "
         "written all the same"},
        {"D:\\X.ANS",
         "drive D: is not mounted; mount it with -m or a MOUNT line in DOSBox's "
         "configuration"},
        {"/home/ann/dos/ART/CAT.PCX",
         "'/home/ann/dos/ART/CAT.PCX' is a host path; give a host "
         "file with -f"},
    };
    for (const auto& [path, expected] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(typed(path), expected);
    }
}

// A walk enters a folder the listing shows as one without looking at it
// again, and looks at a link and at a name the listing gives no kind:
// each path is taken as when the listing tells no kinds.
TEST_F(DosTarget, WalksAsTheListingTellsKinds) {
    set_up(HostSystem::kLinux, "/home/ann/", "/home/ann/dos");
    memory_host::add_folder("/srv/pics");
    memory_host::add_file("/srv/pics/CAT.PCX", "cat");
    memory_host::add_link(dos_ + "/PICS", "/srv/pics");
    memory_host::add_link(dos_ + "/LOGO", dos_ + "/ART/LOGO.ANS");
    memory_host::add_file(dos_ + "/NOTES", "notes");
    memory_host::add_node(dos_ + "/PIPE", FileKind::kFifo);
    const auto no_folder = [](const char* name) {
        return std::string("warning: C:\\ has no folder '") + name +
               "' (looked for in /home/ann/dos); the script is written all the same";
    };
    const std::pair<const char*, std::string> cases[] = {
        {"C:\\ART\\CAT.PCX", ""},
        {"C:\\PICS\\CAT.PCX", ""},
        {"C:\\PICS\\DOG.PCX", ""},
        {"C:\\LOGO\\X.ANS", no_folder("LOGO")},
        {"C:\\NOTES\\X.ANS", no_folder("NOTES")},
        {"C:\\PIPE\\X.ANS", no_folder("PIPE")},
        {"..\\ART\\LOGO.ANS", ""},
    };
    for (const bool tells : {true, false}) {
        memory_host::set_listing_tells_kinds(tells);
        for (const auto& [path, expected] : cases) {
            SCOPED_TRACE(std::string(path) + (tells ? "" : ", kinds not told"));
            EXPECT_EQ(typed(path), expected);
        }
    }
}

// The target's walk takes up where the working directory's left it: a
// folder the two walks share is listed once, the target's next name
// looked up in the listing that finds the working directory's, and the
// check says what it says walking on its own.
TEST_F(DosTarget, ListsAFolderTheWalksShareOnce) {
    set_up(HostSystem::kLinux, "/home/ann/", "/home/ann/dos");
    memory_host::add_file(dos_ + "/MENU/X.ANS", "x");
    memory_host::add_file(dos_ + "/MENU/SUB/Y.ANS", "y");
    memory_host::add_folder(dos_ + "/MENU/two");
    memory_host::add_folder(dos_ + "/MENU/TWO");
    memory_host::set_working_folder(dos_ + "/MENU/SUB", dos_ + "/MENU/SUB");
    ASSERT_TRUE(locate_working_directory(drives_, here_, problem_)) << problem_.text();
    const std::string two_cases =
        "'TWO' and 'two' in /home/ann/dos/MENU differ only in case, and DOSBox would open one "
        "of them for both; rename one";
    struct Case {
        const char* path;
        std::string expected;
        bool each_once = true;  // every folder listed at most once
    };
    const Case cases[] = {
        {"C:\\ART\\LOGO.ANS", ""},  // parting at the root
        {"\\MENU\\X.ANS", ""},      // at MENU, with the file's name
        {"c:\\menu\\sub\\Y.ANS", ""},
        {"Y.ANS", ""},
        {"\\MENU\\TWO\\Z.ANS", two_cases},  // the name looked up ahead
        {"\\MENU\\SUB\\..\\TWO\\Z.ANS", two_cases, false},
        {"..\\X.ANS", "", false},
        {"C:\\MENU\\NONE\\Z.ANS",
         "warning: C:\\MENU has no folder 'NONE' (looked for in /home/ann/dos/MENU); the script "
         "is written all the same"},
        {"D:\\X.ANS",
         "drive D: is not mounted; mount it with -m or a MOUNT line in DOSBox's "
         "configuration"},
    };
    const std::string folders[] = {dos_, dos_ + "/MENU", dos_ + "/MENU/SUB", dos_ + "/ART"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        size_t before[std::size(folders)];
        std::transform(std::begin(folders), std::end(folders), before, memory_host::listings_of);
        DosPlace here;
        SharedWalk shared;
        ASSERT_TRUE(locate_working_directory(drives_, c.path, here, shared, problem_));
        EXPECT_STREQ(here.path.text(), here_.path.text());
        Text warning;
        const std::string said = check_typed_path(drives_, here, shared, c.path, problem_, warning)
                                     ? warning.text()
                                     : problem_.text();
        for (size_t i = 0; i < std::size(folders) && c.each_once; ++i) {
            EXPECT_LE(memory_host::listings_of(folders[i]) - before[i], 1U) << folders[i];
        }
        EXPECT_EQ(said, c.expected);
        EXPECT_EQ(said, typed(c.path));
    }
}

// Two folders on the way in that differ only in case: DOSBox would open
// one for both, so the working directory is refused.
TEST_F(DosTarget, RefusesAWorkingDirectoryOfTwoCases) {
    set_up(HostSystem::kLinux, "/home/ann/", "/home/ann/dos");
    memory_host::add_folder(dos_ + "/menu");
    EXPECT_FALSE(locate_working_directory(drives_, here_, problem_));
    EXPECT_STREQ(problem_.text(),
                 "'MENU' and 'menu' in /home/ann/dos differ only in case, and DOSBox would "
                 "open one of them for both; rename one");
}

// On Windows the same model takes paths with drive letters, either
// separator and any case.
TEST_F(DosTarget, FindsAFileAsDosboxShowsItOnWindows) {
    set_up(HostSystem::kWindows, "C:/", "c:\\DOS");
    EXPECT_EQ(here_.drive, 'C');
    EXPECT_STREQ(here_.path.text(), "MENU");
    EXPECT_STREQ(drives_.drive('C')->folder, "C:/dos");
    const std::pair<const char*, std::string> cases[] = {
        {"..\\ART\\LOGO.ANS", "C:\\ART\\LOGO.ANS"},
        {"C:\\DOS\\ART\\LOGO.ANS", "C:\\ART\\LOGO.ANS"},
        {"c:/dos/art/logo.ans", "C:\\art\\logo.ans"},
        {"C:\\GAMES\\X.EXE", "C:\\GAMES\\X.EXE is outside every mounted folder"},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(dos_path(file), expected);
    }
    // A typed C:\... is a DOS path, but for a Windows file that DOS does
    // not have.
    memory_host::add_file("C:/ART/LOGO.ANS", "");
    memory_host::add_file("C:/ART/OTHER.ANS", "");
    EXPECT_EQ(typed("C:\\ART\\LOGO.ANS"), "");
    EXPECT_EQ(typed("C:\\ART\\NEW.ANS"), "");
    EXPECT_EQ(typed("C:\\ART\\OTHER.ANS"),
              "'C:\\ART\\OTHER.ANS' is a host path; give a host file with -f");
    // A Windows path through a mounted folder is a host path, though its
    // file is not there yet, where DOS has no folder of that name: never a
    // name of it to rename. Where DOS has the folder, it is DOS's.
    memory_host::add_folder("C:/Users/ann/My DOS/PICS");
    ASSERT_TRUE(drives_.mount('f', "C:\\Users\\ann\\My DOS", {})) << drives_.drive('f')->reason;
    EXPECT_EQ(typed("C:\\Users\\ann\\My DOS\\PICS\\NEW.ANS"),
              "'C:\\Users\\ann\\My DOS\\PICS\\NEW.ANS' is a host path; give a host file with -f");
    EXPECT_EQ(typed("C:\\DOS\\ART\\NEW.ANS"),
              "'C:\\DOS\\ART\\NEW.ANS' is a host path; give a host file with -f");
    memory_host::add_folder(dos_ + "/DOS/ART");
    EXPECT_EQ(typed("C:\\DOS\\ART\\NEW.ANS"), "");
    drives_.unmount('f');
    // A UNC folder is a drive as a drive letter's is.
    memory_host::add_file("//server/share/dos/ART/X.ANS", "");
    ASSERT_TRUE(drives_.mount('e', "\\\\server\\share\\dos", {})) << drives_.drive('e')->reason;
    EXPECT_STREQ(drives_.drive('E')->folder, "//server/share/dos");
    EXPECT_EQ(dos_path("\\\\SERVER\\share\\dos\\ART\\X.ANS"), "E:\\ART\\X.ANS");
    // A mount of the drive's root holds every folder of it.
    ASSERT_TRUE(drives_.mount('d', "C:\\", {})) << drives_.drive('d')->reason;
    memory_host::add_file("C:/GAMES/X.EXE", "");
    EXPECT_EQ(dos_path("C:\\GAMES\\X.EXE"), "D:\\GAMES\\X.EXE");
}

}  // namespace
}  // namespace mklaunch
