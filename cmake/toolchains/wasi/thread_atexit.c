/* WASI's C++ runtime is built without threads, and so without
   __cxa_thread_atexit, which a thread_local object with a destructor needs.
   There is only one thread: its objects are destroyed at exit, as statics
   are. */
int __cxa_atexit(void (*destructor)(void *), void *object, void *dso);

int __cxa_thread_atexit(void (*destructor)(void *), void *object, void *dso) {
    return __cxa_atexit(destructor, object, dso);
}
