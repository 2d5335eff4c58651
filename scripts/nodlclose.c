/* Preloaded by test-sanitize.sh: keeps every shared library mapped to the end of the run, so
 * that the leak report can name the system library (GL driver, X11) that made an allocation
 * instead of showing an unloaded "<unknown module>". */
int dlclose(void* handle)
{
    (void)handle;
    return 0;
}
