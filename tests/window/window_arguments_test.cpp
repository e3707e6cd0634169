// The window reads no command line: Qt's own options do nothing, its environment still works.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "platform/qt/application.h"
#include "platform/qt/qt_dialogs.h"
#include "window/tobri_window.h"

namespace tobri {
namespace {

TEST(WindowArguments, QtOptionsOnTheCommandLineDoNothing) {
  vcl::SetMessageBoxHook([](const vcl::MessageBoxRequest&) {});
  char program[] = "tobri", reverse[] = "-reverse", style[] = "-style", windows[] = "windows";
  char* argv[] = {program, reverse, style, windows, nullptr};
  {
    vcl::Application application(4, argv, TobriWindow());
    ASSERT_TRUE(application.Start());
    EXPECT_EQ(QGuiApplication::layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(application.Window()->layoutDirection(), Qt::LeftToRight);
    EXPECT_EQ(QCoreApplication::arguments(), QStringList{"tobri"});
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");  // from QT_QPA_PLATFORM
  }
  vcl::SetMessageBoxHook(nullptr);
}

}  // namespace
}  // namespace tobri
