// The overlay's pages other than the console and the editor, and the labels
// the font must hold.
//
//   DrawPage      picks the page
//   Memory        this process's memory in megabytes, and the release buttons
//   System        the machine, its processor and graphics device
//   Screen        density, resolution, full screen
//   Quality       the graphics quality level and its steps
//   Environment   product, identifier, versions, company, quit
#include <imgui.h>

#include <cstdint>
#include <string>

#include "engine/app/App.h"
#include "engine/devui/devui.h"
#include "engine/render/Screen.h"
#include "game/tools/cheat/Cheat.h"
#include "game/tools/cheat/CheatLogInfo.h"
#include "game/tools/cheat/CheatPlayerDataInfo.h"

namespace {
// The text goes through TextUnformatted, so a percent sign in a value such as a device name is
// shown as it stands and not read as a format.
void Line(const char* label, const std::string& value) {
    ImGui::TextUnformatted((std::string(label) + value).c_str());
}

// Decimal megabytes with the remainder dropped: 1,999,999 bytes give "1MB" and 999,999 give "0MB".
std::string Megabytes(std::int64_t bytes) {
    return std::to_string(bytes / 1000000) + "MB";
}

void DrawMemory() {
    ImGui::TextUnformatted("Memory Information");
    const ph::MemoryFigures m = ph::MachineFigures::Memory();
    Line("总内存：", Megabytes(m.reservedBytes));
    Line("已占用内存：", Megabytes(m.residentBytes));
    // The difference is taken in bytes before rounding, so it can be one off from the two figures
    // above: 5,500,000 reserved and 2,600,000 resident show as 5MB and 2MB, but the free line says
    // 2MB.
    Line("空闲中内存：", Megabytes(m.reservedBytes - m.residentBytes));
    Line("堆内存：", Megabytes(m.heapBytes));
    Line("已占用堆内存：", Megabytes(m.heapUsedBytes));
    // Assets are shared and go when nothing holds them, so what is left to
    // unload or collect is the allocator's free memory.
    if (ImGui::Button("卸载未使用的资源", ImVec2(-FLT_MIN, 30)))
        ph::MachineFigures::ReleaseFreeMemory();
    // A width of -FLT_MIN stretches the button to the right edge of the window; 30 is its height.
    if (ImGui::Button("使用GC垃圾回收", ImVec2(-FLT_MIN, 30)))
        ph::MachineFigures::ReleaseFreeMemory();
}

void DrawSystem() {
    ImGui::TextUnformatted("System Information");
    const ph::DeviceInfo d = ph::App::Device();
    Line("操作系统：", d.osName);
    // This figure is already in megabytes, so it must not go through Megabytes, which would divide
    // it again.
    Line("系统内存：", std::to_string(d.systemMemoryMB) + "MB");
    Line("处理器：", d.processorType);
    Line("处理器数量：", std::to_string(d.processorCount));
    Line("显卡：", d.graphicsDeviceName);
    Line("显卡类型：", ph::MachineFigures::GraphicsDeviceType());
    Line("显存：", std::to_string(ph::MachineFigures::GraphicsMemoryMB()) + "MB");
    Line("显卡标识：", ph::MachineFigures::GraphicsDeviceId());
    Line("显卡供应商：", d.graphicsDeviceVendor);
    Line("显卡供应商标识码：", ph::MachineFigures::GraphicsVendorId());
    Line("设备模式：", d.deviceModel);
    Line("设备名称：", d.deviceName);
    Line("设备类型：", d.deviceType);
    Line("设备标识：", ph::MachineFigures::DeviceUniqueIdentifier(ph::App::Identifier()));
}

void DrawScreen() {
    ImGui::TextUnformatted("Screen Information");
    // The cast drops any fraction, so 109.7 is shown as 109.
    Line("DPI：", std::to_string(static_cast<int>(ph::Screen::Dpi())));
    Line("分辨率：",
         std::to_string(ph::Screen::Width()) + " x " + std::to_string(ph::Screen::Height()));
    // The current state is read at the moment of the click and its opposite requested, so no copy
    // is kept here that could get out of step.
    if (ImGui::Button("全屏", ImVec2(-FLT_MIN, 30)))
        ph::MachineFigures::SetFullScreen(!ph::MachineFigures::FullScreen());
}

void DrawQuality() {
    ImGui::TextUnformatted("Quality Information");
    std::string level = ph::QualitySettings::LevelName();
    // The lowest level is tested first, so where there is just one level it is marked as lowest
    // and not as highest. With four names the highest level is 3.
    if (ph::QualitySettings::Level() == 0)
        level += " [最低]";
    else if (ph::QualitySettings::Level() ==
             static_cast<int>(ph::QualitySettings::Names().size()) - 1)
        level += " [最高]";
    Line("图形质量：", level);
    // The level text above is already drawn when a button is handled, so a change shows from the
    // next draw on.
    if (ImGui::Button("降低一级图形质量", ImVec2(-FLT_MIN, 30)))
        ph::QualitySettings::DecreaseLevel();
    if (ImGui::Button("提升一级图形质量", ImVec2(-FLT_MIN, 30)))
        ph::QualitySettings::IncreaseLevel();
}

// NDEBUG, the macro that also turns off assert, decides the word; __VERSION__ is the compiler's
// own version text, a macro that GCC and Clang define. The result goes in brackets after the
// version on the Environment page.
std::string BuildKind() {
#ifdef NDEBUG
    return std::string("Release, ") + __VERSION__;
#else
    return std::string("Debug, ") + __VERSION__;
#endif
}

void DrawEnvironment() {
    ImGui::TextUnformatted("Environment Information");
    Line("项目名称：", ph::App::ProductName());
    Line("项目ID：", ph::App::Identifier());
    Line("项目版本：", ph::App::Version());
    Line("引擎版本：", ph::App::Version() + " (" + BuildKind() + ")");
    Line("公司名称：", ph::App::CompanyName());
    if (ImGui::Button("退出程序", ImVec2(-FLT_MIN, 30))) ph::App::Quit();
}
}  // namespace

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when a page is added to DisplayWindowType.
void Cheat::DrawPage() {
    switch (windowType) {
        // This choice has no page body, so nothing is drawn for it here.
        case DisplayWindowType::FPS:
            break;
        case DisplayWindowType::Console:
            CheatLogInfo::Draw();
            break;
        case DisplayWindowType::PlayerData:
            CheatPlayerDataInfo::Draw();
            break;
        case DisplayWindowType::Memory:
            DrawMemory();
            break;
        case DisplayWindowType::System:
            DrawSystem();
            break;
        case DisplayWindowType::Screen:
            DrawScreen();
            break;
        case DisplayWindowType::Quality:
            DrawQuality();
            break;
        case DisplayWindowType::Environment:
            DrawEnvironment();
            break;
    }
}

// The fixed texts are a copy by hand of labels drawn elsewhere, so a new label with characters not
// found here needs them added. The editor's names are taken from the registered classes and follow
// by themselves.
std::string Cheat::AllLabels() {
    return "DEBUGGER FPS: 数据输出内存系统屏幕画质环境 修改 是否显示详情 "
           "总内存：已占用内存：空闲中内存：堆内存：已占用堆内存：卸载未使用的资源使用GC垃圾回收"
           "操作系统：系统内存：处理器：处理器数量：显卡：显卡类型：显存：显卡标识：显卡供应商："
           "显卡供应商标识码：设备模式：设备名称：设备类型：设备标识："
           "分辨率：全屏 图形质量：[最低][最高]降低一级图形质量提升一级图形质量"
           "项目名称：项目ID：项目版本：引擎版本：公司名称：退出程序" +
           CheatPlayerDataInfo::AllDisplayNames();
}
