/* wuffs_peer.c -- the peer GIF decoder compiled in a unit of its own, for bench-gif only */
#define WUFFS_IMPLEMENTATION
#define WUFFS_CONFIG__MODULES
#define WUFFS_CONFIG__MODULE__BASE
#define WUFFS_CONFIG__MODULE__GIF
#define WUFFS_CONFIG__MODULE__LZW
#include "wuffs/wuffs-v0.4.c"

/* Decodes in one pass: set up the decoder, read the image configuration, allocate the output, then
   decode one frame. Every failure jumps to done with result still NULL, so the caller gets NULL
   and the outputs stay unset. */
void *wuffs_peer_decode(const uint8_t *data, size_t size, uint8_t **pixels, uint32_t *w,
                        uint32_t *h) {
    wuffs_gif__decoder *dec = (wuffs_gif__decoder *)malloc(sizeof__wuffs_gif__decoder());
    if (!dec) return NULL;
    void *result = NULL;
    uint8_t *workbuf = NULL;
    wuffs_base__status st = wuffs_gif__decoder__initialize(
        dec, sizeof__wuffs_gif__decoder(), WUFFS_VERSION,
        WUFFS_INITIALIZE__LEAVE_INTERNAL_BUFFERS_UNINITIALIZED);
    if (st.repr) goto done;
    /* The true marks the input as complete, so a truncated file ends in an error status, not a
       wait for more bytes. */
    wuffs_base__io_buffer src = wuffs_base__ptr_u8__reader((uint8_t *)data, size, true);
    wuffs_base__image_config ic = {0};
    st = wuffs_gif__decoder__decode_image_config(dec, &ic, &src);
    if (st.repr) goto done;
    uint32_t width = wuffs_base__pixel_config__width(&ic.pixcfg);
    uint32_t height = wuffs_base__pixel_config__height(&ic.pixcfg);
    /* Asking for an indexed format keeps the palette indices; width and height stay as the file
       gave them. */
    wuffs_base__pixel_config__set(&ic.pixcfg, WUFFS_BASE__PIXEL_FORMAT__INDEXED__BGRA_BINARY,
                                  WUFFS_BASE__PIXEL_SUBSAMPLING__NONE, width, height);
    /* The palette's 1024 bytes come first in the slice, the indices after them. */
    size_t bytes = 1024 + (size_t)width * height;
    /* For 2048 x 2048 this is 1024 + 4194304 = 4195328 bytes. */
    uint8_t *block = (uint8_t *)malloc(bytes);
    if (!block) goto done;
    wuffs_base__pixel_buffer pb;
    st = wuffs_base__pixel_buffer__set_from_slice(&pb, &ic.pixcfg,
                                                  wuffs_base__make_slice_u8(block, bytes));
    uint64_t work = wuffs_gif__decoder__workbuf_len(dec).max_incl;
    /* malloc(0) may return NULL, which the check below would take for a failed allocation. */
    workbuf = (uint8_t *)malloc(work ? work : 1);
    if (!st.repr && workbuf)
        st = wuffs_gif__decoder__decode_frame(dec, &pb, &src, WUFFS_BASE__PIXEL_BLEND__SRC,
                                              wuffs_base__make_slice_u8(workbuf, work), NULL);
    if (st.repr || !workbuf) {
        /* The cleanup at done leaves block alone, because on success it belongs to the caller. */
        free(block);
        goto done;
    }
    *pixels = wuffs_base__pixel_buffer__plane(&pb, 0).ptr;
    *w = width;
    *h = height;
    result = block;
done:
    free(workbuf);
    free(dec);
    return result;
}
