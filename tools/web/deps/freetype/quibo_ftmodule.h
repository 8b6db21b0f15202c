/*
 * The FreeType modules the browser build registers: the outline formats of the game's fonts
 * (TrueType and CFF/OpenType, in single files and collections), their hinters, the auto-hinter, and
 * the anti-aliased and monochrome rasterisers. The other drivers stay compiled but unreferenced, so
 * the linker leaves them out of the WebAssembly module.
 */
FT_USE_MODULE( FT_Module_Class, autofit_module_class )
FT_USE_MODULE( FT_Driver_ClassRec, tt_driver_class )
FT_USE_MODULE( FT_Driver_ClassRec, cff_driver_class )
FT_USE_MODULE( FT_Module_Class, psaux_module_class )
FT_USE_MODULE( FT_Module_Class, psnames_module_class )
FT_USE_MODULE( FT_Module_Class, pshinter_module_class )
FT_USE_MODULE( FT_Module_Class, sfnt_module_class )
FT_USE_MODULE( FT_Renderer_Class, ft_smooth_renderer_class )
FT_USE_MODULE( FT_Renderer_Class, ft_raster1_renderer_class )
