#pragma once
// The numbered texts of the program, by string number.
#include <QString>
#include <string>

// The text of string `id` ("" when the table has no such number).
QString LoadStr(int id);
// The same text as GBK bytes, for the model and the image.
std::string LoadStrGbk(int id);
// Whether the table holds string `id`.
bool HasStr(int id);

// String numbers the code names, in number order.
inline constexpr int kMsgOpenFailed = 61208;     // "通信口打开失败!"
inline constexpr int kMsgNotRunning = 61209;     // "确保正确连接并运行设备!"
inline constexpr int kMsgPageRefused = 61210;    // "确保正确连接并运行设备!"
inline constexpr int kMsgCommError = 61213;      // "通讯出错!\n请检查下载线以及对应的端口是否正确!"
inline constexpr int kMsgCheckLink = 61214;      // "请检查连接是否正常或COM口是否选对!"
inline constexpr int kMsgDone = 61216;           // "正常结束!"
inline constexpr int kStrBitmapFailed = 61223;   // "位图载入失败!"
inline constexpr int kMsgTarget = 61237;         // "请输入1-65535之间的整数!"
inline constexpr int kMsgStation = 61241;        // "请填入一个在1和255之间的整数!"
inline constexpr int kMsgTooLarge = 61262;       // "已经超出资源上限!"
inline constexpr int kMsgFull = 61292;           // "全局按钮已达到最大数量!"
inline constexpr int kMsgNothing = 61293;        // "没有可删除的记录!"
inline constexpr int kMsgDelete = 61297;         // "您是否要删除当前按钮吗？"
inline constexpr int kStrBitType = 61298;        // "位元件"
inline constexpr int kStrWord16Type = 61299;     // "16位字元件"
inline constexpr int kStrWord32Type = 61300;     // "32位字元件"
inline constexpr int kMsgSetKey = 61301;         // "同一画面SET功能键与寄存器的设定不能并存!"
inline constexpr int kMsgNoPassword = 61331;     // "请先设置密码(等级)!"
inline constexpr int kTitleJump = 61341;         // "画面"
inline constexpr int kTitleCoil = 61342;         // "线圈"
inline constexpr int kTitleRegister = 61343;     // "寄存器"
inline constexpr int kTitleIncrement = 61344;    // "递增"
inline constexpr int kTitleDecrement = 61345;    // "递减"
inline constexpr int kMsgDataError = 61346;      // "工程数据错误!"
inline constexpr int kStrBitmapFiles = 61355;    // "位图文件"
inline constexpr int kStrStaticText = 61358;     // "文本串"
inline constexpr int kStrDynText = 61359;        // "动态文本串"
inline constexpr int kStrValues = 61360;         // "数值"
inline constexpr int kStrTexts = 61361;          // "内容"
inline constexpr int kStrDuplicate = 61379;      // "动态文本串数值不能重复!"
inline constexpr int kStrNoPassword = 61380;     // then 61381..61383 "低级", "中级", "高级"
inline constexpr int kMsgEndRefused = 61385;     // "结束写出错!"
inline constexpr int kStrEmptyName = 61398;      // "组名或元件名不能为空!"
inline constexpr int kMsgNf5 = 61405;            // "此元件只限于NF5FBD机种!"
inline constexpr int kStrGroupsFull = 61409;     // "已达最大组数!"
