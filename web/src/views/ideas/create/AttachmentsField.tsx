import { useRef, useState, type DragEvent } from 'react';
import type { IdeaAttachment } from '../../../core/types/idea';
import { MAX_ATTACHMENTS, readAttachments } from './attachmentRules';
import { LABEL } from './formStyles';

export interface AttachmentsFieldProps {
  attachments: IdeaAttachment[];
  onAdd: (added: IdeaAttachment[]) => void;
  onRemove: (index: number) => void;
  onError: (message: string) => void;
}

/** Files picked or dropped onto the form, up to five of at most 5 MB each. */
export function AttachmentsField({ attachments, onAdd, onRemove, onError }: AttachmentsFieldProps) {
  const input = useRef<HTMLInputElement>(null);
  const [dragging, setDragging] = useState(false);

  const take = async (files: File[]) => {
    if (files.length === 0) return;
    const { added, errors } = await readAttachments(attachments.length, files);
    if (added.length > 0) onAdd(added);
    if (errors.length > 0) onError(errors[errors.length - 1]);
  };

  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    event.preventDefault();
    setDragging(false);
    void take(Array.from(event.dataTransfer.files));
  };

  return (
    <div>
      <span className={LABEL}>Files</span>
      <div
        onDragOver={(event) => {
          event.preventDefault();
          setDragging(true);
        }}
        onDragLeave={() => setDragging(false)}
        onDrop={onDrop}
        className={`rounded-lg border-2 border-dashed p-6 text-center text-sm ${
          dragging ? 'border-cyan-500 bg-cyan-50 dark:bg-cyan-900/30' : 'border-gray-300 dark:border-gray-600'
        }`}
      >
        <button type="button" onClick={() => input.current?.click()} className="font-semibold text-cyan-600 hover:underline dark:text-cyan-400">
          Upload files
        </button>{' '}
        <span className="text-gray-600 dark:text-gray-300">or drag and drop</span>
        <p className="mt-1 text-xs text-gray-500 dark:text-gray-400">PNG, JPG, PDF up to 5MB each. Max 5 files.</p>
        <input
          ref={input}
          type="file"
          multiple
          className="hidden"
          data-testid="attachments-input"
          onChange={(event) => {
            const files = Array.from(event.target.files ?? []);
            event.target.value = '';
            void take(files);
          }}
        />
      </div>
      {attachments.length > 0 && (
        <div className="mt-3">
          <p className="text-sm font-medium text-gray-700 dark:text-gray-200">{`Attached files (${attachments.length}/${MAX_ATTACHMENTS}):`}</p>
          <ul className="mt-1 space-y-1">
            {attachments.map((file, index) => (
              <li key={`${file.name}-${index}`} className="flex items-center justify-between rounded bg-gray-50 px-3 py-1.5 text-sm dark:bg-gray-700">
                <span className="truncate text-gray-800 dark:text-gray-100">{file.name}</span>
                <button
                  type="button"
                  aria-label={`Remove ${file.name}`}
                  onClick={() => onRemove(index)}
                  className="ml-2 text-red-600 hover:text-red-800 dark:text-red-400"
                >
                  ✕
                </button>
              </li>
            ))}
          </ul>
        </div>
      )}
    </div>
  );
}
