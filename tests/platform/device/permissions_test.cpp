/*
 * Asks for permissions first on the plain desktop, where a setting decides, and then through an
 * installed back end, which answers instead. The settings and recorded requests are reached
 * through Permissions::Current() and start afresh with a new Harness, so the second test ends one
 * engine before it starts the next.
 */
#include "platform/device/permissions.h"

#include <gtest/gtest.h>

#include "tests/support/harness.h"

namespace fh::test {
namespace {

TEST(Permissions, DesktopGrantsUnlessASettingDeniesAndRecordsRequests) {
  Harness h;
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permission::kMicrophone));

  Permissions::Current().SetDenied(Permission::kMicrophone, true);
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(Permission::kMicrophone));
  // A denial counts for its own permission only.
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permission::kCamera));
  // Asking the user does not override the setting: on the desktop nobody answers.
  Permissions::RequestUserPermission(Permission::kMicrophone);
  EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(Permission::kMicrophone));
  EXPECT_EQ(Permissions::Current().requests(), std::vector<std::string>{"android.permission.RECORD_AUDIO"});

  Permissions::Current().SetDenied(Permission::kMicrophone, false);
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permission::kMicrophone));
}

TEST(Permissions, ADeviceBackEndAnswersInsteadAndEachEngineStartsGranted) {
  struct Device : PermissionBackend {
    // Starts as false, unlike the desktop's default, so the first answer below shows that the back
    // end was asked.
    bool granted = false;
    bool Has(std::string_view) override { return granted; }
    void Request(std::string_view) override { granted = true; }  // the user says yes
  };
  {
    Harness h;
    // Denied before the back end goes in: the setting must still be there once the back end is
    // taken out.
    Permissions::Current().SetDenied(Permission::kCamera, true);
    Permissions::Current().SetBackend(std::make_unique<Device>());
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(Permission::kMicrophone));
    Permissions::RequestUserPermission(Permission::kMicrophone);
    EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permission::kMicrophone));
    Permissions::Current().SetBackend(nullptr);  // desktop again, with its setting
    EXPECT_FALSE(Permissions::HasUserAuthorizedPermission(Permission::kCamera));
  }
  // The first engine has ended with the block above, and neither its denial nor its requests carry
  // over.
  Harness fresh;
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission(Permission::kCamera));
  EXPECT_TRUE(Permissions::Current().requests().empty());
}

}  // namespace
}  // namespace fh::test
