import java.io.File;
import java.net.URL;
import java.net.URLClassLoader;

/**
 * Loads the test host activity the way a phone loads an app's classes: through a class loader of
 * its own, which the system class loader (the one a thread attached from native code sees)
 * cannot reach.
 */
public final class JniLauncher {
    private JniLauncher() {}

    /** Defines and initializes AppActivity from the classes folder; that loads the library. */
    public static Class<?> loadActivity(String classesDir) throws Exception {
        URL[] path = {new File(classesDir).toURI().toURL()};
        ClassLoader loader = new URLClassLoader(path, JniLauncher.class.getClassLoader());
        return Class.forName("com.vantuviror.game.AppActivity", true, loader);
    }
}
