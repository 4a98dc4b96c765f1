/**
 * "Edit Idea Details": the public face of an idea after creation (title, cover image, texts,
 * domains, building style, how executors join, confidentiality). The working copy is rebuilt from
 * the stored idea whenever the dialog opens or the record changes while it is open. The server
 * rebuilds the search keywords from the saved title, description and domains.
 */
import { useEffect, useState } from 'react';
import type { Idea } from '../../../core/types/idea';
import { type BuildingType, type IdeaJoinability } from '../../../core/vocabulary';
import { DialogActions } from '../../frame/DialogActions';
import { Modal } from '../../frame/Modal';
import { BuildingTypeSelector } from '../../shared/BuildingTypeSelector';
import { CoverImageField } from '../create/CoverImageField';
import { useRecommendedBuilding } from '../create/IdeaFormView';
import { DomainCheckboxes } from '../report/DomainCheckboxes';
import { editsOf, withConfidentiality, workingCopyOf, type EditableIdea, type IdeaEdits } from './editIdeaRules';

export interface EditIdeaModalProps {
  isOpen: boolean;
  onClose: () => void;
  idea: Idea;
  /** Stores the edits; the dialog waits for it. The caller closes the dialog on success. */
  onSave: (edits: IdeaEdits) => Promise<void>;
}

const FIELD = 'mt-1 w-full rounded-lg border border-gray-300 bg-white px-3 py-2 text-sm dark:border-gray-600 dark:bg-gray-700 dark:text-gray-100';
const LABEL = 'block text-sm font-medium text-gray-700 dark:text-gray-300';

const JOIN_OPTIONS: readonly { value: IdeaJoinability; title: string; hint: string }[] = [
  { value: 'open', title: 'Open to Join', hint: 'Anyone can join immediately' },
  { value: 'knock', title: '🚪 Knock to Join', hint: 'Executors request, you approve' },
  { value: 'invite-only', title: 'Invite Only', hint: 'You must invite Executors' },
];

export function EditIdeaModal({ isOpen, onClose, idea, onSave }: EditIdeaModalProps) {
  const [copy, setCopy] = useState<EditableIdea>(() => workingCopyOf(idea));
  const [imageError, setImageError] = useState('');
  const [saving, setSaving] = useState(false);
  const recommended = useRecommendedBuilding(copy.skillsRequired);

  useEffect(() => {
    if (!isOpen) return;
    setCopy(workingCopyOf(idea));
    setImageError('');
  }, [isOpen, idea]);

  const edit = (change: Partial<EditableIdea>) => setCopy((current) => withConfidentiality({ ...current, ...change }));

  const save = async () => {
    if (saving) return;
    setSaving(true);
    try {
      await onSave(editsOf(copy));
    } catch {
      // The idea page reports the failure; the dialog stays open with the edits.
    } finally {
      setSaving(false);
    }
  };

  return (
    <Modal isOpen={isOpen} onClose={onClose} maxWidth="max-w-2xl">
      <h2 className="text-xl font-bold text-gray-900 dark:text-gray-100">Edit Idea Details</h2>
      <p className="mt-1 text-sm text-gray-600 dark:text-gray-400">
        Refine the core details of your idea. Changes will be visible to everyone on the team and public page.
      </p>
      <div className="mt-4 max-h-[70vh] space-y-5 overflow-y-auto pr-1">
        <label className={LABEL}>
          💡 Idea Title
          <input type="text" className={FIELD} value={copy.title ?? ''} onChange={(event) => edit({ title: event.target.value })} />
        </label>

        <div>
          <CoverImageField
            label="Cover Image"
            hint="Recommended: a landscape image (e.g., 16:9). Max 700KB."
            imageUrl={copy.coverImageUrl}
            recordPath={`ideas/${idea.id}`}
            testId="edit-cover-input"
            onChange={(coverImageUrl) => {
              setImageError('');
              edit({ coverImageUrl });
            }}
            onError={setImageError}
          />
          {imageError !== '' && (
            <p role="alert" className="mt-1 text-sm text-red-600 dark:text-red-400">
              {imageError}
            </p>
          )}
        </div>

        <label className={LABEL}>
          Idea Description
          <textarea rows={4} className={FIELD} value={copy.overview ?? ''} onChange={(event) => edit({ overview: event.target.value })} />
        </label>
        <label className={LABEL}>
          Deliverables
          <textarea rows={3} className={FIELD} value={copy.deliverables ?? ''} onChange={(event) => edit({ deliverables: event.target.value })} />
        </label>

        <DomainCheckboxes selected={copy.skillsRequired} onChange={(skillsRequired) => edit({ skillsRequired })} />

        <BuildingTypeSelector
          selectedType={copy.buildingType}
          onSelect={(buildingType: BuildingType) => edit({ buildingType })}
          recommendedType={(copy.skillsRequired ?? []).length > 0 ? recommended : undefined}
        />

        <fieldset>
          <legend className={LABEL}>Executor Access</legend>
          <div className="mt-2 grid gap-2 sm:grid-cols-3">
            {JOIN_OPTIONS.map((option) => {
              const disabled = option.value === 'open' && copy.isConfidential === true;
              return (
                <label
                  key={option.value}
                  className={`flex cursor-pointer flex-col rounded-lg border p-3 text-sm ${copy.joinability === option.value ? 'border-cyan-500 bg-cyan-50 dark:bg-cyan-900/30' : 'border-gray-200 dark:border-gray-600'} ${disabled ? 'cursor-not-allowed opacity-50' : ''}`}
                >
                  <span className="flex items-center gap-2 font-medium text-gray-900 dark:text-gray-100">
                    <input
                      type="radio"
                      name="edit-joinability"
                      value={option.value}
                      checked={copy.joinability === option.value}
                      disabled={disabled}
                      onChange={() => edit({ joinability: option.value })}
                    />
                    {option.title}
                  </span>
                  <span className="mt-1 text-xs text-gray-500 dark:text-gray-400">{option.hint}</span>
                </label>
              );
            })}
          </div>
          <label className="mt-3 flex items-center gap-2 text-sm text-gray-700 dark:text-gray-300">
            <input type="checkbox" checked={copy.isConfidential === true} onChange={(event) => edit({ isConfidential: event.target.checked })} />
            This idea is confidential
          </label>
        </fieldset>
      </div>
      <DialogActions onCancel={onClose} busy={saving}>
        <button
          type="button"
          onClick={() => void save()}
          disabled={saving}
          className="rounded-lg bg-cyan-600 px-4 py-2 text-sm font-semibold text-white hover:bg-cyan-700 disabled:opacity-50"
        >
          {saving ? 'Saving...' : 'Save Changes'}
        </button>
      </DialogActions>
    </Modal>
  );
}
