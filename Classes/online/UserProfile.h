// The player's identity as the game knows it: the profile server's id, names and contacts from
// game services or the social network, this device's push ids and web user agent. One per
// process, loaded from the stored setting "UserProfile" on first use; saveData() writes it back.
#pragma once

#include <memory>
#include <string>

class UserProfile {
public:
    // Made on first call, which loads the stored profile (and, on a first launch, asks the host
    // for its user agent).
    static UserProfile* getInstance();
    // Forgets the instance, so the next getInstance() loads again as a new process would. The
    // profile client holds the old one: reset it too (TabrelProfileManager::resetForTests).
    static void resetForTests();

    std::string getID() const { return id; }
    void setID(std::string value) { id = std::move(value); }
    std::string getUserName() const { return userName; }
    void setUserName(std::string value) { userName = std::move(value); }
    std::string getGender() const { return gender; }
    void setGender(std::string value) { gender = std::move(value); }
    std::string getPhoneNo() const { return phoneNo; }
    void setPhoneNo(std::string value) { phoneNo = std::move(value); }
    std::string getPicture() const { return picture; }
    void setPicture(std::string value) { picture = std::move(value); }
    // Push and game-services ids live in memory only: they are supplied again in each run.
    std::string getPushId() const { return pushId; }
    void setPushId(std::string value) { pushId = std::move(value); }
    std::string getPushRegId() const { return pushRegId; }
    void setPushRegId(std::string value) { pushRegId = std::move(value); }
    std::string getGoogleId() const { return googleId; }
    void setGoogleId(std::string value) { googleId = std::move(value); }
    std::string getFirstName() const { return firstName; }
    void setFirstName(std::string value) { firstName = std::move(value); }
    std::string getLastName() const { return lastName; }
    void setLastName(std::string value) { lastName = std::move(value); }
    std::string getEmail() const { return email; }
    void setEmail(std::string value) { email = std::move(value); }
    std::string getLocation() const { return location; }
    void setLocation(std::string value) { location = std::move(value); }
    std::string getFacebookID() const { return facebookId; }
    void setFacebookID(std::string value) { facebookId = std::move(value); }
    std::string getUserAgent() const { return userAgent; }
    void setUserAgent(std::string value) { userAgent = std::move(value); }

    // Writes the profile as one compact JSON object under "UserProfile" (committed on return).
    void saveData();
    // Reads what saveData() wrote; stored text that is not an object with "id" loads nothing, and
    // a copy of it is kept under "UserProfile.broken-YYYYmmdd-HHMMSS" (one error line), since
    // the next saveData() replaces it.
    void loadData();

private:
    UserProfile() = default;
    friend struct std::default_delete<UserProfile>;

    std::string id;
    std::string userName;
    std::string gender;
    std::string phoneNo;
    std::string picture;
    std::string pushId;
    std::string pushRegId;
    std::string googleId;
    std::string firstName;
    std::string lastName;
    std::string email;
    std::string location;
    std::string facebookId;
    std::string userAgent;
};
