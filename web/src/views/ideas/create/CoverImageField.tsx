import { useRef, type ChangeEvent } from 'react';
import { ATTACHMENT_MESSAGES, coverImageError, readAsDataUrl } from './attachmentRules';
import { HINT, LABEL } from './formStyles';

export interface CoverImageFieldProps {
  imageUrl?: string;
  onChange: (imageUrl: string | undefined) => void;
  onError: (message: string) => void;
}

/** The optional cover image, read into the form as a data URL. */
export function CoverImageField({ imageUrl, onChange, onError }: CoverImageFieldProps) {
  const input = useRef<HTMLInputElement>(null);

  const onPick = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (file === undefined) return;
    const problem = coverImageError(file);
    if (problem !== null) {
      onError(problem);
      return;
    }
    try {
      onChange(await readAsDataUrl(file));
    } catch {
      onError(ATTACHMENT_MESSAGES.readFailed(file.name));
    }
  };

  return (
    <div>
      <span className={LABEL}>Cover Image (Optional)</span>
      <div className="flex items-center gap-4">
        <div className="flex h-24 w-40 items-center justify-center overflow-hidden rounded-lg border border-dashed border-gray-300 bg-gray-50 text-xs text-gray-400 dark:border-gray-600 dark:bg-gray-700">
          {imageUrl ? <img src={imageUrl} alt="Cover" className="h-full w-full object-cover" /> : 'Image Preview'}
        </div>
        <div className="flex flex-col gap-2">
          <button
            type="button"
            onClick={() => input.current?.click()}
            className="rounded-lg border border-cyan-600 px-3 py-1.5 text-sm font-medium text-cyan-700 hover:bg-cyan-50 dark:text-cyan-300 dark:hover:bg-cyan-900/30"
          >
            {imageUrl ? 'Change Image' : 'Upload Image'}
          </button>
          {imageUrl && (
            <button type="button" onClick={() => onChange(undefined)} className="text-sm text-red-600 hover:underline dark:text-red-400">
              Remove
            </button>
          )}
        </div>
        <input ref={input} type="file" accept="image/*" className="hidden" data-testid="cover-image-input" onChange={(event) => void onPick(event)} />
      </div>
      <p className={HINT}>Landscape image recommended. Max 5MB.</p>
    </div>
  );
}
