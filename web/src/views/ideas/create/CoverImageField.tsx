import { useEffect, useRef, useState, type ChangeEvent } from 'react';
import { useFileUrl } from '../../../core/services/fileStore';
import { ATTACHMENT_MESSAGES, coverImageError, uploadToFileStore, type ReadDataUrl } from './attachmentRules';
import { HINT, LABEL } from './formStyles';

export interface CoverImageFieldProps {
  /** The stored address ("/v1/files/<id>"), or an older inline data URL. */
  imageUrl?: string;
  onChange: (imageUrl: string | undefined) => void;
  onError: (message: string) => void;
  label?: string;
  hint?: string;
  /** The idea record that holds a stored cover, through which it may be read; none before publishing. */
  recordPath?: string;
  testId?: string;
  /** Where a picked image goes; the server's file store unless a test says otherwise. */
  store?: ReadDataUrl;
}

/**
 * The cover image of the create form and the edit dialog. A picked image is checked, uploaded to
 * the server's file store and kept by its address, so an idea stays small whatever its cover
 * weighs; the preview shows the picked file itself until another one is picked.
 */
export function CoverImageField({
  imageUrl,
  onChange,
  onError,
  label = 'Cover Image (Optional)',
  hint = 'Landscape image recommended. Max 5MB.',
  recordPath = '',
  testId = 'cover-image-input',
  store = uploadToFileStore,
}: CoverImageFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  const [uploading, setUploading] = useState(false);
  const [picked, setPicked] = useState<{ address: string; preview: string } | null>(null);
  const storedPreview = useFileUrl(picked?.address === imageUrl ? undefined : imageUrl, recordPath);
  const preview = picked !== null && picked.address === imageUrl ? picked.preview : storedPreview;

  useEffect(() => () => {
    if (picked !== null) URL.revokeObjectURL(picked.preview);
  }, [picked]);

  const onPick = async (event: ChangeEvent<HTMLInputElement>) => {
    const file = event.target.files?.[0];
    event.target.value = '';
    if (file === undefined) return;
    const problem = coverImageError(file);
    if (problem !== null) {
      onError(problem);
      return;
    }
    setUploading(true);
    try {
      const address = await store(file);
      setPicked({ address, preview: URL.createObjectURL(file) });
      onChange(address);
    } catch {
      onError(ATTACHMENT_MESSAGES.readFailed(file.name));
    } finally {
      setUploading(false);
    }
  };

  return (
    <div>
      <span className={LABEL}>{label}</span>
      <div className="flex flex-wrap items-center gap-4">
        <div className="flex h-24 w-40 items-center justify-center overflow-hidden rounded-lg border border-dashed border-gray-300 bg-gray-50 text-xs text-gray-400 dark:border-gray-600 dark:bg-gray-700">
          {imageUrl && preview ? <img src={preview} alt="Cover" className="h-full w-full object-cover" /> : 'Image Preview'}
        </div>
        <div className="flex flex-col gap-2">
          <button
            type="button"
            disabled={uploading}
            onClick={() => input.current?.click()}
            className="rounded-lg border border-cyan-600 px-3 py-1.5 text-sm font-medium text-cyan-700 hover:bg-cyan-50 disabled:opacity-50 dark:text-cyan-300 dark:hover:bg-cyan-900/30"
          >
            {uploading ? 'Uploading...' : imageUrl ? 'Change Image' : 'Upload Image'}
          </button>
          {imageUrl && !uploading && (
            <button type="button" onClick={() => onChange(undefined)} className="text-sm text-red-600 hover:underline dark:text-red-400">
              Remove
            </button>
          )}
        </div>
        <input ref={input} type="file" accept="image/*" className="hidden" data-testid={testId} onChange={(event) => void onPick(event)} />
      </div>
      <p className={HINT}>{hint}</p>
    </div>
  );
}
