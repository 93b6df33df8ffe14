// ClassMaker's text, exactly: the bare class, the head with a base class and
// two interfaces, one description with everything; the file it writes; and
// pairheap-classmaker reading a description and reporting what it cannot do.
#include "game/tools/classmaker/ClassMaker.h"

#include <gmock/gmock.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "game/tools/classmaker/ClassDescription.h"

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// Gives each test a temporary folder of its own in dir_, so files with the same name from
// different tests never meet. ClassMaker itself is used through static calls and keeps its
// description between them, so a test starts with InitClassInfo before it adds anything.
class ClassMakerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place with a unique suffix, so it needs a writable
        // string, and pattern holds the real folder name only after the call.
        std::string pattern = (fs::temp_directory_path() / "pairheap-classmaker-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temp folder");
        dir_ = pattern;
    }
    void TearDown() override {
        // With an error_code, remove_all reports a failed removal there instead of throwing, so
        // cleaning up does not turn a passed test into a failed one.
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Reads in binary so that line ends and any leading mark are compared byte for byte. A file
    // that cannot be opened gives an empty string, which then shows up as a mismatch in the
    // caller's comparison.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs the command; returns its exit status and what it said.
    static int Run(const std::string& arguments, std::string* said = nullptr) {
        // The shell splits the arguments at spaces, which is how one string carries two paths.
        // Joining stderr to stdout lets the tests see error messages through the one pipe.
        const std::string command = std::string(PAIRHEAP_CLASSMAKER) + " " + arguments + " 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        if (!pipe) return -1;
        std::string out;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        // pclose waits for the command and returns a wait status, not the exit code, so the code
        // has to be extracted. A command ended by a signal gives -1, which matches no status the
        // tests expect.
        const int status = ::pclose(pipe);
        if (said) *said = out;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path dir_;
};

// No namespace is given, so the class stands at the left margin. The two blank lines after the
// Field region, against one after Property, are part of the exact text.
TEST_F(ClassMakerTest, ABareClassHasItsImportsItsHeadAndTheThreeRegions) {
    ClassMaker::InitClassInfo("Bare.cs", "", "Bare", "");
    ClassMaker::AddUsingNameSpace("System");
    ClassMaker::AddUsingNameSpace("UnityEngine");
    EXPECT_EQ(ClassMaker::Build(),
              "using System;\n"
              "using UnityEngine;\n"
              "\n"
              "public class Bare\n"
              "{\n"
              "\t#region Field\n"
              "\t#endregion\n"
              "\n"
              "\n"
              "\t#region Property\n"
              "\t#endregion\n"
              "\n"
              "\t#region Method\n"
              "\t#endregion\n"
              "}\n");
}

// The separator depends on the base class: " : " comes before a base class, but a bare ":" when
// only interfaces follow.
TEST_F(ClassMakerTest, TheHeadJoinsBaseClassAndInterfacesWithCommas) {
    struct Case {
        const char* base;
        std::vector<std::string> interfaces;
        std::string head;
    };
    for (const Case& c : {Case{"MonoBehaviour",
                               {"IPointerDownHandler", "IPointerUpHandler"},
                               "public class Item : MonoBehaviour,IPointerDownHandler,"
                               "IPointerUpHandler\n"},
                          Case{"", {"IReset", "IPool"}, "public class Item:IReset,IPool\n"},
                          Case{"MonoBehaviour", {}, "public class Item : MonoBehaviour\n"},
                          Case{"", {}, "public class Item\n"}}) {
        SCOPED_TRACE(c.head);
        // InitClassInfo must drop the interfaces of the pass before: the third case adds none and
        // would otherwise still show IReset and IPool.
        ClassMaker::InitClassInfo("Item.cs", "", "Item", c.base);
        for (const std::string& i : c.interfaces) ClassMaker::AddInterfaceName(i);
        const std::string text = ClassMaker::Build();
        // Without usings the text begins with the blank line that precedes the class, hence the
        // extra character. For the last case the head has 18 characters and 19 are compared; its
        // closing newline proves that no stray colon or comma follows the name.
        EXPECT_EQ(text.substr(0, 1 + c.head.size()), "\n" + c.head) << text;
    }
}

// Expected by both the direct test and the command test, so the two ways must give the same bytes.
// The namespace moves the whole class in by one tab, and a method without a body still gets its
// braces.
constexpr const char* Everything =
    "using System;\n"
    "using UnityEngine;\n"
    "\n"
    "namespace Game.Items\n"
    "{\n"
    "\tpublic class Item : MonoBehaviour,IPoolable,IResettable\n"
    "\t{\n"
    "\t\t#region Field\n"
    "\t\t[SerializeField]\n"
    "\t\t[Tooltip(\"物品编号\")]\n"
    "\t\tprivate int id;\n"
    "\t\tpublic float speed = 1f;\n"
    "\t\t#endregion\n"
    "\n"
    "\n"
    "\t\t#region Property\n"
    "\t\tpublic int Id { get { return id; } }\n"
    "\t\tpublic static Item Current { get; set; }\n"
    "\t\t#endregion\n"
    "\n"
    "\t\t#region Method\n"
    "\t\tpublic void Reset()\n"
    "\t\t{\n"
    "\t\t\tid = 0;\n"
    "\t\t\tspeed = 1f;\n"
    "\t\t}\n"
    "\t\tprivate void Awake()\n"
    "\t\t{\n"
    "\t\t}\n"
    "\t\t#endregion\n"
    "\t}\n"
    "}\n";

// Only describes the class; the caller runs Create. Attributes and method bodies find their target
// by the exact text of the field line or method head, so the strings must match to the character.
void DescribeEverything(const std::string& file) {
    ClassMaker::InitClassInfo(file, "Game.Items", "Item", "MonoBehaviour");
    ClassMaker::AddUsingNameSpace("System");
    ClassMaker::AddUsingNameSpace("UnityEngine");
    ClassMaker::AddInterfaceName("IPoolable");
    ClassMaker::AddInterfaceName("IResettable");
    ClassMaker::AddField("private int id;");
    ClassMaker::InsertFieldAttribute("private int id;", "[SerializeField]");
    ClassMaker::InsertFieldAttribute("private int id;", "[Tooltip(\"物品编号\")]");
    ClassMaker::AddField("public float speed = 1f;");
    ClassMaker::AddProperty("public int Id { get { return id; } }");
    ClassMaker::AddProperty("public static Item Current { get; set; }");
    // Content given before its method is kept until the method is added, and stays ahead of
    // content given later: "id = 0;" comes out before "speed = 1f;".
    ClassMaker::InsertMethodContent("public void Reset()", "id = 0;");  // body before head
    ClassMaker::AddMethod("public void Reset()");
    ClassMaker::InsertMethodContent("public void Reset()", "speed = 1f;");
    ClassMaker::AddMethod("private void Awake()");
}

TEST_F(ClassMakerTest, ADescriptionWithEverythingIsWrittenAsUtf8WithoutAMark) {
    const fs::path file = dir_ / "Item.cs";
    // The unnamed stream is destroyed at the end of the statement, so the old text is on disk
    // before Create opens the file.
    std::ofstream(file) << "an older file that is replaced, longer than the new one ......";
    DescribeEverything(file.string());
    ASSERT_TRUE(ClassMaker::Create());
    const std::string written = Read(file);
    EXPECT_EQ(written, Everything);
    EXPECT_NE(written.substr(0, 3), "\xEF\xBB\xBF");
    // Back at 0 when every brace that was opened has been closed.
    EXPECT_EQ(ClassMaker::braceCount, 0);

    // A second Create starts from an empty text.
    ASSERT_TRUE(ClassMaker::Create());
    EXPECT_EQ(Read(file), Everything);
}

TEST_F(ClassMakerTest, AFileThatCannotBeWrittenIsReportedWithItsPath) {
    // The folder is never made, so opening the file fails.
    const fs::path file = dir_ / "no-such-folder" / "Item.cs";
    DescribeEverything(file.string());
    const ph::Result<void> written = ClassMaker::Create();
    ASSERT_FALSE(written);
    EXPECT_THAT(written.Error(), HasSubstr(file.string()));
    EXPECT_THAT(written.Error(), HasSubstr("No such file or directory"));
}

TEST_F(ClassMakerTest, TheCommandWritesTheDescribedClass) {
    const fs::path description = dir_ / "Item.json";
    // The delimiter "json" is needed because the text contains )" after Reset and Awake, which
    // would end a plain raw string. The backslashes stay in the text as JSON escapes.
    std::ofstream(description) << R"json({
      "nameSpace": "Game.Items", "className": "Item", "superClassName": "MonoBehaviour",
      "interfaces": ["IPoolable", "IResettable"], "usings": ["System", "UnityEngine"],
      "fields": [{"line": "private int id;",
                  "attributes": ["[SerializeField]", "[Tooltip(\"物品编号\")]"]},
                 {"line": "public float speed = 1f;"}],
      "properties": ["public int Id { get { return id; } }",
                     "public static Item Current { get; set; }"],
      "methods": [{"head": "public void Reset()", "body": ["id = 0;", "speed = 1f;"]},
                  {"head": "private void Awake()"}]
    })json";
    const fs::path out = dir_ / "Item.cs";
    std::string said;
    EXPECT_EQ(Run(description.string() + " " + out.string(), &said), 0) << said;
    EXPECT_EQ(Read(out), Everything);
}

TEST_F(ClassMakerTest, TheCommandReportsWhatItCannotDo) {
    const fs::path good = dir_ / "good.json";
    std::ofstream(good) << R"({"className": "Item"})";
    const fs::path bad = dir_ / "bad.json";
    std::ofstream(bad) << R"({"className": "Item", "fields": [{"line": 3}]})";
    const fs::path broken = dir_ / "broken.json";
    std::ofstream(broken) << R"({"className": )";
    // Status 1 stands for work that failed, 2 for a wrong call.
    struct Case {
        std::string arguments;
        int status;
        std::vector<std::string> said;
    };
    const std::string unwritable = (dir_ / "missing" / "Item.cs").string();
    // In the first case the description is accepted with a class name alone, and only the writing
    // fails. In the second, "line" is a number instead of text, and the message counts fields from
    // 0. The last passes one path where two are needed.
    for (const Case& c :
         {Case{good.string() + " " + unwritable, 1, {unwritable, "No such file or directory"}},
          Case{bad.string() + " " + (dir_ / "a.cs").string(), 1, {"\"fields\"[0]", "\"line\""}},
          Case{broken.string() + " " + (dir_ / "b.cs").string(), 1, {"not JSON"}},
          Case{(dir_ / "none.json").string() + " x.cs", 1, {"cannot read"}},
          Case{good.string(), 2, {"usage"}}}) {
        SCOPED_TRACE(c.arguments);
        std::string said;
        EXPECT_EQ(Run(c.arguments, &said), c.status);
        for (const std::string& part : c.said) EXPECT_THAT(said, HasSubstr(part));
    }
    // A faulty description is refused before the output file is created.
    EXPECT_FALSE(fs::exists(dir_ / "a.cs"));
}

}  // namespace
