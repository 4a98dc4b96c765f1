/** The maker's line under every page; set VITE_QUILLMERE_TAGLINE at build time to change it. */
export const FOOTER_TAGLINE: string =
  (import.meta.env.VITE_QUILLMERE_TAGLINE as string | undefined)?.trim() || 'Built with care for the people who turn ideas into things.';
