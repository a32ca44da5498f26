/* A stand-in for a downloaded codec library: loadable, and recognisable once in the process. */
int quilbex7_test_codec_marker(void) {
    return 7;
}
